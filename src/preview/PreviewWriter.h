#pragma once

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
// window next to nothing. It keeps its own copy of the text, kept in step by the changes
// the window reports, and writes it in the order the refreshes were asked for: every
// refresh writes the file, then reports written() on the thread that made the writer.
class PreviewWriter : public QObject
{
    Q_OBJECT
public:
    using Encoder = std::function<QByteArray(const QString &)>;

    PreviewWriter(const PreviewFile &file, const QString &text, QObject *parent = nullptr);
    // Waits for the write under way, if any; refreshes not yet begun are dropped.
    ~PreviewWriter() override;

    // At start, removed characters of the text gave way to added.
    void edit(qsizetype start, qsizetype removed, const QString &added);
    // Writes the text as it stands after every change reported so far, encoded by encoder;
    // folder comes back with written().
    void write(const Encoder &encoder, const QString &folder);
    // True while a refresh asked for has not yet been reported.
    bool busy() const;
    // Waits until every write asked for is done, then reports them; for a caller that must
    // have the file written before it goes on (the first page, before the window shows).
    void finish();

signals:
    void written(bool ok, const QString &error, const QString &folder);

private:
    struct Job
    {
        // A change of the text, or (with encoder set) a write.
        qsizetype start = 0;
        qsizetype removed = 0;
        QString added;
        Encoder encoder;
        QString folder;
    };

    struct Result
    {
        bool ok;
        QString error;
        QString folder;
    };

    void run();
    void writeText(const Job &job);
    // Reports the writes done so far, in order.
    void deliver();

    const PreviewFile &m_file;
    QString m_text;        // the writer thread's copy of the page
    QByteArray m_onDisk;   // what the last successful write left in the file
    bool m_diskKnown = false;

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
