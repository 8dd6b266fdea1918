/*
 * Runs one worker thread that applies queued jobs, in order, to its own copy of the page text and
 * writes the encoded text to the preview file. Callers only push jobs under m_mutex and wake the
 * worker. Each Write job leaves one Result, which deliver() pops and reports through written() on
 * the writer's own thread. m_pendingWrites counts the writes not yet reported.
 */
#include "preview/PreviewWriter.h"

#include "preview/PreviewFile.h"

#include <algorithm>

// m_thread is the last member declared, so every field run() touches is built before the thread
// starts.
PreviewWriter::PreviewWriter(const PreviewFile &file, QObject *parent)
    : QObject(parent), m_path(file.path()), m_thread([this] { run(); })
{
}

// A job under way finishes before join() returns; queued jobs are never taken, since stop is
// checked after each wait.
PreviewWriter::~PreviewWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PreviewWriter::push(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (job.kind == Job::Write)
            ++m_pendingWrites;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void PreviewWriter::setText(const QString &text)
{
    push(Job{Job::SetText, 0, 0, text, {}, {}, false});
}

void PreviewWriter::release()
{
    push(Job{Job::Release, 0, 0, {}, {}, {}, false});
}

void PreviewWriter::edit(qsizetype start, qsizetype removed, const QString &added)
{
    push(Job{Job::Edit, start, removed, added, {}, {}, false});
}

void PreviewWriter::write(const Encoder &encoder, const QString &pageFile, bool keepText,
                          bool wholeText, bool reload)
{
    push(Job{Job::Write, 0, 0, {}, encoder, pageFile, keepText, wholeText, reload});
}

bool PreviewWriter::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_pendingWrites > 0;
}

void PreviewWriter::finish()
{
    {
        std::unique_lock lock(m_mutex);
        // run() signals m_idle whenever it finds the queue empty with no job under way.
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_working; });
    }
    deliver();
}

void PreviewWriter::deliver()
{
    for (;;) {
        Result result;
        {
            std::lock_guard lock(m_mutex);
            if (m_results.empty())
                return;
            result = std::move(m_results.front());
            m_results.pop_front();
            --m_pendingWrites;
        }
        // Emitted outside the lock, so a slot that pushes a new job does not block on m_mutex.
        emit written(result.ok, result.error, result.pageFile, result.change);
    }
}

void PreviewWriter::run()
{
    Job job{};
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_working = false;
        if (m_jobs.empty())
            m_idle.notify_all();
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_working = true;
        lock.unlock();
        switch (job.kind) {
        case Job::SetText:
            m_text = job.text;
            m_changeKnown = false;
            break;
        case Job::Release:
            m_text.clear();
            m_onDisk.clear();
            m_diskKnown = false;
            m_changeKnown = false;
            break;
        case Job::Edit:
            noteEdit(job);
            if (job.start == 0 && job.removed == m_text.size())
                m_text = job.text; // the whole text replaced: share it rather than copy
            else
                m_text.replace(job.start, job.removed, job.text);
            break;
        case Job::Write:
            writeText(job);
            break;
        }
        job = Job{}; // a shared text is let go of here, not while the lock is held

        lock.lock();
    }
}

void PreviewWriter::writeText(const Job &job)
{
    const QByteArray bytes = job.encoder(m_text);
    // Only what differs from the file's present contents is written again.
    qsizetype unchanged = 0;
    // The longest common prefix of the new bytes and the last written ones is skipped: old "abcX"
    // and new "abcY" give unchanged 3.
    if (m_diskKnown) {
        const qsizetype common = std::min(bytes.size(), m_onDisk.size());
        unchanged = std::mismatch(bytes.constData(), bytes.constData() + common,
                                  m_onDisk.constData())
                        .first -
                    bytes.constData();
    }
    QString error;
    const bool ok = PreviewFile::writeAt(m_path, bytes, &error, unchanged);
    m_diskKnown = ok && job.keepText;
    m_onDisk = m_diskKnown ? bytes : QByteArray();
    TextChange change = takeChange(job.wholeText || !job.keepText);
    change.reload = job.reload;
    m_changeKnown = job.keepText;
    if (!job.keepText)
        m_text.clear();
    {
        std::lock_guard lock(m_mutex);
        m_results.push_back(Result{ok, error, job.pageFile, std::move(change)});
    }
    // Queued so written() is emitted on the thread this object lives on, never on the worker.
    QMetaObject::invokeMethod(this, &PreviewWriter::deliver, Qt::QueuedConnection);
}

void PreviewWriter::noteEdit(const Job &job)
{
    if (!m_changeKnown)
        return;
    m_changeStart = std::min(m_changeStart, job.start);
    // Counts the characters after the removed range, which no edit so far has touched: in a
    // 10-character text, start 3 with 2 removed gives a tail of 5.
    m_changeTail = std::min(m_changeTail, m_text.size() - job.start - job.removed);
}

TextChange PreviewWriter::takeChange(bool wholeText)
{
    TextChange change;
    change.length = m_text.size();
    if (wholeText || !m_changeKnown) {
        change.text = m_text; // shared, not copied
    } else {
        // Edits that overlap can leave the unchanged ends overlapping too.
        const qsizetype start = std::min(m_changeStart, std::min(m_writtenLength, m_text.size()));
        const qsizetype tail = std::min(m_changeTail, std::min(m_writtenLength, m_text.size()) - start);
        change.whole = false;
        change.start = start;
        change.removed = m_writtenLength - start - tail;
        change.text = m_text.mid(start, m_text.size() - start - tail);
    }
    // A write with no edits since then reports an empty change: start at the end, tail 0, nothing
    // removed or added.
    m_changeStart = m_text.size();
    m_changeTail = m_text.size();
    m_writtenLength = m_text.size();
    return change;
}
