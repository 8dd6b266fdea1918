#include "platform/PageFilesWatch.h"

#include <QFileInfo>

namespace {

// Long enough for an editor's save to end, short enough to feel at once.
constexpr int kSettleMs = 150;

} // namespace

PageFilesWatch::PageFilesWatch(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PageFilesWatch::settle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &file) {
        m_changed.insert(file);
        m_settle.start();
    });
}

void PageFilesWatch::clear()
{
    if (!m_files.isEmpty())
        m_watcher.removePaths(m_files.keys());
    m_files.clear();
    m_changed.clear();
    m_settle.stop();
}

void PageFilesWatch::loaded(const QString &file, const QByteArray &kind)
{
    if (m_files.contains(file) || m_files.size() >= kMostFiles)
        return;
    m_files.insert(file, kind);
    m_watcher.addPath(file);
}

void PageFilesWatch::settle()
{
    QHash<QString, QByteArray> settled;
    for (const QString &file : std::as_const(m_changed)) {
        settled.insert(file, m_files.value(file));
        // A file saved by renaming a new one over it is a new file: watched anew.
        if (!m_watcher.files().contains(file) && QFileInfo::exists(file))
            m_watcher.addPath(file);
    }
    m_changed.clear();
    if (!settled.isEmpty())
        emit changed(settled);
}
