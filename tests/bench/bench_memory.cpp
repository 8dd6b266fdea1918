// The editor's memory with a 10 MB page open, and how long the window stops answering
// while a 50 MB page opens and takes typing. Its own process, so the peak is this page's.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "app/frmMain.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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

// Opens path in the window and types keys in the middle and at the end; returns the
// longest single step (the Open, or one key with what it started) in milliseconds.
double openAndType(frmMain &window, TestPlatform &fakes, const QString &path)
{
    PlainTextPane &pane = window.txtWrite();
    pane.setText(QString()); // so Open asks nothing
    fakes.dialogs.paths = {path};
    QElapsedTimer timer;
    timer.start();
    window.document().Open();
    QCoreApplication::processEvents();
    double longest = timer.nsecsElapsed() / 1e6;
    for (const bool middle : {true, false}) {
        pane.setSelStart(middle ? pane.length() / 2 : pane.length());
        for (int i = 0; i < 20; ++i) {
            timer.restart();
            QTest::keyClick(&pane.widget(), char('a' + i));
            QCoreApplication::processEvents();
            longest = std::max(longest, timer.nsecsElapsed() / 1e6);
        }
    }
    return longest;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.withWebEngine, dir.filePath(QStringLiteral("preview")));
    window.show();
    QSignalSpy loaded(fakes.webPreview->view()->page(), &QWebEnginePage::loadFinished);
    loaded.wait(30000);
    settle(1000);

    const QString path = dir.filePath(QStringLiteral("page.html"));
    constexpr qsizetype kPage = 10 * 1024 * 1024;
    if (!writePage(path, kPage))
        return 1;
    const double empty = statusBytes("VmRSS:");
    // Writing 5 resets the peak to the current size.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    openAndType(window, fakes, path);
    settle(500);
    const double peak = statusBytes("VmHWM:");
    std::printf("peak_memory_10MB above_empty=%.1fMB page=%.1fMB times_page=%.2f\n",
                (peak - empty) / 1048576, kPage / 1048576.0, (peak - empty) / kPage);
    std::fflush(stdout);

    if (!writePage(path, 5 * kPage))
        return 1;
    const double longest = openAndType(window, fakes, path);
    std::printf("longest_step_50MB ms=%.1f (open, or one key typed)\n", longest);
    return 0;
}
