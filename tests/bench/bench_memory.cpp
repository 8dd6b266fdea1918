// The editor's memory with a 10 MB page open, and how long the window stops answering
// while a 50 MB page opens and takes typing. Its own process, so the peak is this page's.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

namespace {

// A figure from /proc/self/status, in bytes.
double statusBytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return -1;
}

// Resets the process's peak to its present size, and returns that size.
double resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // 5: the peak resident size starts again from the present one
    clear.close();
    return statusBytes("VmRSS:");
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool writePage(const QString &path, qsizetype bytes)
{
    const QByteArray data = bench::lfPage(bytes).toUtf8();
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Opens path in the window, lets it go into the pane, and types keys in the middle and at
// the end; returns the longest time the window did not answer (the Open itself, one turn
// of the event loop while the page goes in, or one key with what it started), in ms.
double openAndType(frmMain &window, TestPlatform &fakes, const QString &path, int keys = 20)
{
    PlainTextPane &pane = parts(window).txtWrite();
    pane.setText(QString()); // so Open asks nothing
    fakes.dialogs.paths = {path};
    // The Open: the longest time between two turns of the event loop while it runs (a
    // large file is read on another thread, while the window goes on).
    QElapsedTimer timer;
    double longest = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        timer.restart();
    });
    beat.start();
    timer.start();
    parts(window).document().Open();
    longest = std::max(longest, timer.nsecsElapsed() / 1e6);
    beat.stop();
    do {
        timer.restart();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.nsecsElapsed() / 1e6);
    } while (pane.loading());
    for (const bool middle : {true, false}) {
        pane.setSelStart(middle ? pane.length() / 2 : pane.length());
        for (int i = 0; i < keys; ++i) {
            timer.restart();
            QTest::keyClick(&pane.widget(), char('a' + i));
            QCoreApplication::processEvents();
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        }
    }
    return longest;
}

} // namespace

// For comparison, in a process of its own: a bare QPlainTextEdit given the same text.
int bareWidget(qsizetype pageBytes)
{
    QPlainTextEdit bare;
    bare.resize(700, 300);
    bare.show();
    settle(500);
    QString text = bench::lfPage(pageBytes);
    const double empty = resetPeak();
    bare.setPlainText(text);
    text.clear();
    settle(500);
    const double peak = statusBytes("VmHWM:");
    std::printf("peak_memory_10MB_bare_QPlainTextEdit above_empty=%.1fMB times_page=%.2f\n",
                (peak - empty) / 1048576, (peak - empty) / pageBytes);
    return 0;
}

// In a process of its own, which the caller stops when it takes too long: a 10 MB page
// that is one line, opened and typed into.
int oneLine(qsizetype pageBytes)
{
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.platform, dir.filePath(QStringLiteral("preview")));
    window.show();
    settle(200);
    const QString path = dir.filePath(QStringLiteral("line.html"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(bench::lfPage(pageBytes).remove(u'\n').toUtf8()) < pageBytes / 2)
        return 1;
    f.close();
    const double longest = openAndType(window, fakes, path, 4);
    std::printf("longest_step_one_line_10MB ms=%.1f (the Open, a turn of the event loop while "
                "it goes in, or a key)\n",
                longest);
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    constexpr qsizetype kPage = 10 * 1024 * 1024;
    if (app.arguments().contains(QStringLiteral("--bare")))
        return bareWidget(kPage);
    if (app.arguments().contains(QStringLiteral("--one-line")))
        return oneLine(kPage);
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.withWebEngine, dir.filePath(QStringLiteral("preview")));
    window.show();
    QSignalSpy loaded(fakes.webPreview->view()->page(), &QWebEnginePage::loadFinished);
    loaded.wait(30000);
    settle(1000);

    const QString path = dir.filePath(QStringLiteral("page.html"));
    if (!writePage(path, kPage))
        return 1;
    const double empty = resetPeak();
    openAndType(window, fakes, path);
    settle(500);
    const double peak = statusBytes("VmHWM:");
    std::printf("peak_memory_10MB above_empty=%.1fMB page=%.1fMB times_page=%.2f\n",
                (peak - empty) / 1048576, kPage / 1048576.0, (peak - empty) / kPage);
    std::fflush(stdout);
    QProcess::execute(app.applicationFilePath(), {QStringLiteral("--bare")});

    if (!writePage(path, 5 * kPage))
        return 1;
    const double longest = openAndType(window, fakes, path);
    std::printf("longest_step_50MB ms=%.1f (the Open, a turn of the event loop while it goes in, "
                "or a key)\n",
                longest);
    std::fflush(stdout);

    QProcess line;
    line.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    line.start(app.applicationFilePath(), {QStringLiteral("--one-line")});
    constexpr int kLimitMs = 180000;
    if (!line.waitForFinished(kLimitMs)) {
        line.kill();
        line.waitForFinished();
        std::printf("longest_step_one_line_10MB ms>%d (not opened and typed into within that)\n",
                    kLimitMs);
    }
    return 0;
}
