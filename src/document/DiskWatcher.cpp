/*
 * Watches one file and compares it with a known stamp on a pool thread, so the window's thread
 * never waits on the disk. Identity changes of the page feed watch(), and system notices and
 * explicit calls feed check(). looked() reports back through changed(). A generation counter
 * discards looks begun for an earlier path or stamp. m_looking and m_lookAgain keep one look in
 * flight and fold any further requests into one more look.
 */
#include "document/DiskWatcher.h"

#include "text/Page.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

DiskWatcher::DiskWatcher(const Page &page, QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatcher::check);
    connect(&page, &Page::identityChanged, this,
            [this, &page] { watch(page.fileName(), page.disk()); });
}

DiskWatcher::~DiskWatcher() = default;

void DiskWatcher::watch(const QString &path, const DiskStamp &known)
{
    if (path == m_path && known == m_known)
        return;
    ++m_generation;
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    // With a stamp that is not known, the path is cleared, so check() returns at once and nothing
    // is watched.
    m_path = known.known ? path : QString();
    m_known = known;
    emit changed(DiskStamps::Change::None);
    check();
}

void DiskWatcher::check()
{
    if (m_path.isEmpty())
        return;
    // The path is watched only while it exists; a later check adds it back.
    if (!m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path); // again, after a replace or a delete dropped it
    if (m_looking) {
        m_lookAgain = true;
        return;
    }
    m_looking = true;
    // A watcher destroyed while the pool thread looks is never called back.
    const QPointer<DiskWatcher> self(this);
    const quint64 generation = m_generation;
    const QString path = m_path;
    const DiskStamp known = m_known;
    QThreadPool::globalInstance()->start([self, generation, path, known] {
        DiskStamp now;
        const DiskStamps::Change change = DiskStamps::compare(path, known, &now);
        // Back on the window's thread, which alone may ask whether the watcher still is.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, change, now] {
                if (self)
                    self->looked(generation, change, now);
            },
            Qt::QueuedConnection);
    });
}

void DiskWatcher::looked(quint64 generation, DiskStamps::Change change, const DiskStamp &now)
{
    m_looking = false;
    if (generation == m_generation) {
        // A file touched but holding the same bytes becomes the new known stamp, so later
        // comparisons start from it.
        if (change == DiskStamps::Change::None && now.known)
            m_known = now; // touched, the same bytes
        emit changed(change);
    }
    // A request made during the look gets a fresh look, even when this result was stale.
    if (m_lookAgain) {
        m_lookAgain = false;
        check();
    }
}
