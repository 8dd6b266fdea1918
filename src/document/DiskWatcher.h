#pragma once

#include "text/DiskStamp.h"

#include <QFileSystemWatcher>
#include <QObject>

class Page;

// Watches the page's file for changes made by other programs: the file the page names, as
// the page knows it to hold (a page without a file, or one whose file was never read or
// written, watches nothing). The file is looked at off the window's thread whenever the
// system reports a change and whenever check() is called (the window activated), so a
// change is seen even where the watch was lost (a file replaced by a rename drops it).
class DiskWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DiskWatcher(const Page &page, QObject *parent = nullptr);
    ~DiskWatcher() override;

    // Looks at the file now.
    void check();

signals:
    // What the last look found: the file as the page knows it, changed or deleted.
    void changed(DiskStamps::Change change);

private:
    // The page's file from now on, and what the page knows it to hold. Says changed(None)
    // at once, then looks.
    void watch(const QString &path, const DiskStamp &known);
    void looked(quint64 generation, DiskStamps::Change change, const DiskStamp &now);

    QFileSystemWatcher m_watcher;
    QString m_path;
    DiskStamp m_known;
    quint64 m_generation = 0; // moves on with each watch(): older looks are stale
    bool m_looking = false;
    bool m_lookAgain = false;
};
