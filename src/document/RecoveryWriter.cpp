#include "document/RecoveryWriter.h"

#include "platform/CheckedFile.h"

#include <QFile>
#include <QMetaObject>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArrayView bytesOf(QStringView text)
{
    return QByteArrayView(reinterpret_cast<const char *>(text.data()),
                          text.size() * qsizetype(sizeof(QChar)));
}

} // namespace

RecoveryWriter::RecoveryWriter(const QString &copyPath, const QString &lockPath, QObject *parent)
    : QObject(parent), m_copyPath(copyPath), m_lockPath(lockPath), m_thread([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RecoveryWriter::write(const PageIdentity &page, const TextCache::Pieces &text)
{
    push({false, page, QDateTime::currentDateTime(), text});
}

void RecoveryWriter::remove()
{
    push({true, {}, {}, {}});
}

void RecoveryWriter::finish()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_working; });
}

void RecoveryWriter::push(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the latest matters: what waits is replaced, not queued behind.
        m_jobs.clear();
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RecoveryWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopped, with nothing left to do
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_working = true;
        lock.unlock();
        if (job.remove)
            QFile::remove(m_copyPath);
        else
            writeCopy(job);
        job = {}; // lets go of the pane's pieces before the next turn
        lock.lock();
        m_working = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void RecoveryWriter::writeCopy(const Job &job)
{
    const QByteArray header =
        RecoveryCopies::header({m_copyPath, m_lockPath, job.page, job.when, {}}, job.text.size());
    QList<QByteArrayView> pieces{header};
    job.text.forEachRun([&pieces](QStringView run) { pieces.append(bytesOf(run)); });
    // The copy is the user's text: made private before its first byte, and a save file keeps
    // the mode of the file it replaces.
    const QByteArray path = QFile::encodeName(m_copyPath);
    if (const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        fd >= 0)
        ::close(fd);
    QString error;
    if (!CheckedFile::writeWhole(m_copyPath, pieces, &error))
        QMetaObject::invokeMethod(
            this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(
            this, [this] { emit written(); }, Qt::QueuedConnection);
}
