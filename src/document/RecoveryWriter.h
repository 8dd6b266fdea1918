#pragma once

#include "document/RecoveryCopy.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Keeps the recovery copy of one editor on a thread of its own. It holds its own copy of
// the text, kept in step with the changes the window reports, so a write costs the window
// nothing; only the latest text matters, so a write asked for while a later one waits is
// skipped. Each write replaces the copy whole, so a copy on disk is never half written.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    // The copy goes to copyPath and names lockPath as its editor's.
    RecoveryWriter(const QString &copyPath, const QString &lockPath, QObject *parent = nullptr);
    // Finishes what was asked, the last write or removal included, then stops.
    ~RecoveryWriter() override;

    // The whole text, as the changes reported from now on find it.
    void setText(const QString &text);
    // At start, removed characters of the text gave way to added.
    void edit(qsizetype start, qsizetype removed, const QString &added);
    // Writes the text as it stands after every change reported so far, for page.
    void write(const PageIdentity &page);
    // Removes the copy and lets go of the text, until the next setText().
    void remove();
    // Waits until everything asked for is done; for tests and for the end of the program.
    void finish();

    QString copyPath() const { return m_copyPath; }

signals:
    // A write that failed, with the system's reason; reported on the writer's owner's thread.
    void failed(const QString &error);

private:
    struct Job
    {
        enum Kind
        {
            SetText,
            Edit,
            Write,
            Remove
        } kind;
        qsizetype start = 0;
        qsizetype removed = 0;
        QString text; // the whole text, or what an edit added
        PageIdentity page;
        QDateTime when;
    };

    void push(Job job);
    void run();
    void writeCopy(const Job &job);

    const QString m_copyPath;
    const QString m_lockPath;
    QString m_text; // the writer thread's own

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_working = false;
    bool m_stop = false;
    std::thread m_thread;
};
