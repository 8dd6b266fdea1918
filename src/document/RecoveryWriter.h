#pragma once

#include "document/RecoveryCopy.h"
#include "text/TextCache.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Writes the recovery copy of one editor on a thread of its own. It is given the text as
// the pane's own shared pieces, so asking costs the window nothing and no second copy of
// the page is kept; only the latest text matters, so a write asked for while a later one
// waits is skipped. Each write replaces the copy whole, so a copy on disk is never half
// written.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    // The copy goes to copyPath and names lockPath as its editor's.
    RecoveryWriter(const QString &copyPath, const QString &lockPath, QObject *parent = nullptr);
    // Finishes what was asked, the last write or removal included, then stops.
    ~RecoveryWriter() override;

    // Writes text as the copy of page.
    void write(const PageIdentity &page, const TextCache::Pieces &text);
    // Removes the copy.
    void remove();
    // Waits until everything asked for is done.
    void finish();

    QString copyPath() const { return m_copyPath; }

signals:
    // A write that failed, with the system's reason; reported on the writer's owner's thread.
    void failed(const QString &error);
    // A write that succeeded; reported on the writer's owner's thread.
    void written();

private:
    struct Job
    {
        bool remove = false;
        PageIdentity page;
        QDateTime when;
        TextCache::Pieces text;
    };

    void push(Job job);
    void run();
    void writeCopy(const Job &job);

    const QString m_copyPath;
    const QString m_lockPath;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_working = false;
    bool m_stop = false;
    std::thread m_thread;
};
