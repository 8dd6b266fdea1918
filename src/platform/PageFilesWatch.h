#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

// The files the page shown has loaded from disk, watched for changes by this editor or any
// other program. A burst of writes (a save that truncates, then writes, then renames) is one
// change, told once it has settled.
class PageFilesWatch : public QObject
{
    Q_OBJECT
public:
    // The most files watched for one page; a page that loads more is watched for these.
    static constexpr int kMostFiles = 500;

    explicit PageFilesWatch(QObject *parent = nullptr);

    // Forgets the files of the page shown before.
    void clear();
    // The page loaded file as a load of this kind (the browser's Sec-Fetch-Dest: "style",
    // "image", "script", ...).
    void loaded(const QString &file, const QByteArray &kind);

signals:
    // These files changed since the last time, each with the kind it was loaded as.
    void changed(const QHash<QString, QByteArray> &files);

private:
    void settle();

    QFileSystemWatcher m_watcher;
    QHash<QString, QByteArray> m_files;
    QSet<QString> m_changed;
    QTimer m_settle;
};
