#pragma once

#include "platform/BrowserView.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PreviewFile;

// Writes the preview file on a thread of its own, so a refresh of a large page costs the
// window next to nothing. It is given the text whole, or keeps its own copy in step with
// the changes the window reports, and writes in the order the refreshes were asked for:
// every refresh writes the file, then reports written() on the thread that made the writer.
class PreviewWriter : public QObject
{
    Q_OBJECT
public:
    using Encoder = std::function<QByteArray(const QString &)>;

    explicit PreviewWriter(const PreviewFile &file, QObject *parent = nullptr);
    // Waits for the write under way, if any; refreshes not yet begun are dropped.
    ~PreviewWriter() override;

    // The whole text, as the changes reported from now on find it.
    void setText(const QString &text);
    // Lets go of the writer's copy of the text, until the next setText().
    void release();
    // At start, removed characters of the text gave way to added.
    void edit(qsizetype start, qsizetype removed, const QString &added);
    // Writes the text as it stands after every change reported so far, encoded by encoder;
    // pageFile comes back with written(), with what changed since the write before (or the
    // whole text, when wholeText or when the writer does not know). Unless keepText, the
    // writer then lets go of its copy of the text, and the next write needs setText() first.
    void write(const Encoder &encoder, const QString &pageFile, bool keepText,
               bool wholeText = false, bool reload = false);
    // True while a refresh asked for has not yet been reported.
    bool busy() const;
    // Waits until every write asked for is done, then reports them; for a caller that must
    // have the file written before it goes on (the first page, before the window shows).
    void finish();

signals:
    void written(bool ok, const QString &error, const QString &pageFile, const TextChange &change);

private:
    struct Job
    {
        enum Kind { SetText, Release, Edit, Write } kind;
        qsizetype start = 0;
        qsizetype removed = 0;
        QString text; // the whole text, or what an edit added
        Encoder encoder;
        QString pageFile;
        bool keepText = false;
        bool wholeText = false;
        bool reload = false;
    };

    struct Result
    {
        bool ok;
        QString error;
        QString pageFile;
        TextChange change;
    };

    void push(Job job);
    void run();
    void writeText(const Job &job);
    void noteEdit(const Job &job);
    TextChange takeChange(bool wholeText);
    // Reports the writes done so far, in order.
    void deliver();

    const QString m_path; // the preview file's
    // The writer thread's own: its copy of the page, and what the last write left in the
    // file while the copy is kept (so only what differs is written again).
    QString m_text;
    QByteArray m_onDisk;
    bool m_diskKnown = false;
    // What changed since the last write: the characters before m_changeStart and the last
    // m_changeTail are as they were, in a text that was m_writtenLength long.
    bool m_changeKnown = false;
    qsizetype m_changeStart = 0;
    qsizetype m_changeTail = 0;
    qsizetype m_writtenLength = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_working = false; // a job taken from m_jobs is under way
    std::deque<Result> m_results;
    int m_pendingWrites = 0; // asked for and not yet reported
    bool m_stop = false;
    std::thread m_thread;
};
