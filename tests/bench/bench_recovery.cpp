// The window's longest stall while a 10 MB page is typed into at a person's pace, with the
// recovery copy kept and without it, and how long after the last key the copy holds it.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct Run
{
    double longestMs = 0; // a key, or any turn of the event loop between keys
    double medianKeyMs = 0;
    double copyLagMs = -1; // from the last key until the copy holds it
};

// The length of the text in the one copy in folder, or -1.
qint64 copyLength(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.recovery")});
    if (names.size() != 1)
        return -1;
    QFile f(folder + u'/' + names.first());
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(f.readLine())
        .object()
        .value(QStringLiteral("length"))
        .toInteger(-1);
}

Run typeInto(bool recovery, const QString &page)
{
    TestPlatform fakes;
    fakes.platform.recovery = recovery;
    QTemporaryDir dir;
    frmMain window(fakes.platform, dir.filePath(QStringLiteral("preview")));
    window.show();
    PlainTextPane &pane = parts(window).txtWrite();
    pane.setText(QString());
    fakes.dialogs.paths = {page};
    parts(window).document().Open();
    while (pane.loading())
        QCoreApplication::processEvents();

    Run run;
    std::vector<double> keys;
    QElapsedTimer timer;
    for (const bool middle : {true, false}) {
        pane.setSelStart(middle ? pane.length() / 2 : pane.length());
        for (int i = 0; i < 60; ++i) {
            timer.start();
            QTest::keyClick(&pane.widget(), char('a' + i % 26));
            QCoreApplication::processEvents();
            keys.push_back(timer.nsecsElapsed() / 1e6);
            run.longestMs = std::max(run.longestMs, keys.back());
            // A person's pace: the timers between keys run, and are timed too.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 40) {
                timer.start();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                run.longestMs = std::max(run.longestMs, timer.nsecsElapsed() / 1e6);
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    run.medianKeyMs = keys[keys.size() / 2];
    if (recovery) {
        timer.start();
        const qint64 length = pane.length();
        while (copyLength(fakes.recoveryFolder) != length && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        run.copyLagMs = timer.nsecsElapsed() / 1e6;
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.html"));
    {
        QFile f(page);
        const QByteArray data = bench::lfPage(10 * 1024 * 1024).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return 1;
    }
    typeInto(false, page); // warm up
    // In turns, the better of two each, so that neither gets the quieter moments.
    Run off = typeInto(false, page);
    Run on = typeInto(true, page);
    const Run off2 = typeInto(false, page);
    const Run on2 = typeInto(true, page);
    off.longestMs = std::min(off.longestMs, off2.longestMs);
    off.medianKeyMs = std::min(off.medianKeyMs, off2.medianKeyMs);
    on.longestMs = std::min(on.longestMs, on2.longestMs);
    on.medianKeyMs = std::min(on.medianKeyMs, on2.medianKeyMs);
    on.copyLagMs = std::max(on.copyLagMs, on2.copyLagMs);
    bench::report("recovery_longest_stall_10MB", on.longestMs, off.longestMs);
    bench::report("recovery_median_key_10MB", on.medianKeyMs, off.medianKeyMs);
    std::printf("recovery_copy_lag_10MB ms=%.1f (from the last key until the copy holds it)\n",
                on.copyLagMs);
    return 0;
}
