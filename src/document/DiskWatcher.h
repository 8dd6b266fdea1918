#pragma once

#include "document/DiskStamp.h"

#include <QFileSystemWatcher>
#include <QObject>

// Watches the page's file for changes made by other programs. The file is looked at off
// the window's thread whenever the system reports a change and whenever check() is called
// (the window activated), so a change is seen even where the watch was lost (a file
// replaced by a rename drops it).
class DiskWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DiskWatcher(QObject *parent = nullptr);
    ~DiskWatcher() override;

    // The page's file from now on, and what the page knows it to hold; an empty path or
    // an unknown stamp watches nothing. Says changed(None) at once, then looks.
    void watch(const QString &path, const DiskStamp &known);
    void check();

signals:
    // What the last look found: the file as the page knows it, changed or deleted.
    void changed(DiskStamps::Change change);

private:
    void looked(quint64 generation, DiskStamps::Change change, const DiskStamp &now);

    QFileSystemWatcher m_watcher;
    QString m_path;
    DiskStamp m_known;
    quint64 m_generation = 0; // moves on with each watch(): older looks are stale
    bool m_looking = false;
    bool m_lookAgain = false;
};
