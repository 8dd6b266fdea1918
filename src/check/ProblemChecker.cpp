/*
 * Runs the page checks on a thread of their own, a short while after the last change. Each pane
 * change or folder change moves the generation on and restarts the single-shot timer. The timer's
 * timeout hands the worker a copy of the text pieces and the folder. finish() keeps a result only
 * when its generation still matches. At most one check runs at a time, and a stale result starts
 * the next check unless the timer is still waiting.
 */
#include "check/ProblemChecker.h"

#include "check/PageCheck.h"
#include "text/SourcePane.h"
#include "text/TextCache.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Lives on the checker's thread.
class CheckWorker : public QObject
{
    Q_OBJECT
public:
    void check(quint64 generation, const TextCache::Pieces &pieces, const QString &folder)
    {
        QString text;
        text.reserve(pieces.size());
        // Joins the runs into one string, since the checks work on one view of the whole text.
        pieces.forEachRun([&text](QStringView run) { text += run; });
        emit checked(generation, PageCheck::check(text, folder));
    }

signals:
    void checked(quint64 generation, const Problems &problems);
};
} // namespace

ProblemChecker::ProblemChecker(SourcePane &pane, QObject *parent) : QObject(parent), m_pane(pane)
{
    qRegisterMetaType<Problems>("Problems");
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelay);
    connect(&m_timer, &QTimer::timeout, this, &ProblemChecker::start);
    connect(&m_pane, &SourcePane::changed, this, &ProblemChecker::schedule);
    auto *worker = new CheckWorker;
    m_worker = worker;
    worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread once the destructor's quit() ends the thread's loop.
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &CheckWorker::checked, this, &ProblemChecker::finish);
    m_thread.setObjectName(QStringLiteral("page checks"));
    // Linux gives a thread no priority of Qt's below normal: its own nice value keeps a
    // check from taking a core the window's thread wants for a key.
    connect(&m_thread, &QThread::started, worker, [] { setpriority(PRIO_PROCESS, gettid(), 10); });
    m_thread.start(QThread::LowPriority);
    // The pane's first text is checked without waiting for a change.
    schedule();
}

ProblemChecker::~ProblemChecker()
{
    m_thread.quit();
    m_thread.wait();
}

void ProblemChecker::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    schedule();
}

void ProblemChecker::setEnabled(bool on)
{
    m_enabled = on;
    if (on) {
        schedule();
    } else {
        m_timer.stop();
        // A check still running comes back stale, so cleared problems never return.
        ++m_generation;
        m_problems.clear();
        emit checked(m_problems);
    }
}

void ProblemChecker::schedule()
{
    ++m_generation;
    if (m_enabled)
        m_timer.start();
}

void ProblemChecker::start()
{
    if (m_running) {
        // The running check is of an older text; this one starts when it ends.
        return;
    }
    m_running = true;
    auto *worker = static_cast<CheckWorker *>(m_worker);
    QMetaObject::invokeMethod(
        worker,
        [worker, generation = m_generation, pieces = m_pane.textPieces(), folder = m_folder] {
            worker->check(generation, pieces, folder);
        },
        Qt::QueuedConnection);
}

void ProblemChecker::finish(quint64 generation, const Problems &problems)
{
    m_running = false;
    // For example, a check started at generation 5 that ends after two edits (now 7) is dropped.
    // With no timer waiting, a check of the newer text starts at once; otherwise the timeout
    // starts it.
    if (generation != m_generation) {
        if (m_enabled && !m_timer.isActive())
            start();
        return;
    }
    m_problems = problems;
    emit checked(m_problems);
}

#include "ProblemChecker.moc"
