#include "document/RecoveryWriter.h"

#include "platform/CheckedFile.h"

#include <QFile>
#include <QMetaObject>

#include <algorithm>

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

void RecoveryWriter::setText(const QString &text)
{
    push({Job::SetText, 0, 0, text, {}, {}});
}

void RecoveryWriter::edit(qsizetype start, qsizetype removed, const QString &added)
{
    push({Job::Edit, start, removed, added, {}, {}});
}

void RecoveryWriter::write(const PageIdentity &page)
{
    push({Job::Write, 0, 0, {}, page, QDateTime::currentDateTime()});
}

void RecoveryWriter::remove()
{
    push({Job::Remove, 0, 0, {}, {}, {}});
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
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void RecoveryWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            if (m_stop)
                return;
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // A write with a later write or removal behind it would be replaced at once.
        const bool superseded = job.kind == Job::Write &&
                                std::any_of(m_jobs.begin(), m_jobs.end(), [](const Job &later) {
                                    return later.kind == Job::Write || later.kind == Job::Remove;
                                });
        m_working = true;
        lock.unlock();
        switch (job.kind) {
        case Job::SetText:
            m_text = std::move(job.text);
            break;
        case Job::Edit:
            m_text.replace(job.start, job.removed, job.text);
            break;
        case Job::Write:
            if (!superseded)
                writeCopy(job);
            break;
        case Job::Remove:
            m_text = QString();
            QFile::remove(m_copyPath);
            break;
        }
        lock.lock();
        m_working = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void RecoveryWriter::writeCopy(const Job &job)
{
    const RecoveryCopy copy{m_copyPath, m_lockPath, job.page, job.when, m_text};
    QString error;
    if (!CheckedFile::writeWhole(m_copyPath, RecoveryCopies::encode(copy), &error))
        QMetaObject::invokeMethod(
            this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
}
