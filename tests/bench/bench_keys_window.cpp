// Keys as a user feels them: the real program on a virtual display, each key sent as the
// keyboard sends it and timed until the window has handled it, against a bare
// QPlainTextEdit window measured the same way in the same run.
#include "BenchUtil.h"
#include "Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kKeysPerPlace = 40;
// "a" and "s" on the virtual display's keyboard.
constexpr quint8 kKeycodes[] = {38, 39};

// The milliseconds of each key: 40 at the end of the page, 40 near its top. Empty when the
// program could not be driven.
std::vector<double> keyTimes(const QString &program, const QString &page, qsizetype pageBytes)
{
    Desktop desktop;
    if (!desktop.startDisplay() || !desktop.startWindowManager() ||
        !desktop.startProgram({page}, program)) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.error()));
        return {};
    }
    // The page is in once the editor's preview holds it whole (the bare window is at once).
    const QDeadlineTimer deadline(120000);
    while (program == QStringLiteral(LARKSPIRE_PROGRAM) &&
           desktop.preview().value_or(QByteArray()).size() < pageBytes) {
        if (deadline.hasExpired())
            return {};
        QThread::msleep(50);
    }
    const XWindow window = desktop.mainWindow();
    desktop.click(window, QPoint(300, 120)); // into the source pane
    std::vector<double> times;
    const auto typeAt = [&](const QStringList &place) {
        desktop.keys(place);
        desktop.keyAndWait(window, kKeycodes[0]); // settles the move
        for (int i = 0; i < kKeysPerPlace; ++i) {
            times.push_back(desktop.keyAndWait(window, kKeycodes[i % 2]));
            if (times.back() < 0)
                return;
        }
    };
    typeAt({QStringLiteral("ctrl+End")});
    typeAt({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"),
            QStringLiteral("Down")});
    if (std::any_of(times.begin(), times.end(), [](double t) { return t < 0; }))
        return {};
    return times;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    for (const auto &[name, bytes] : {std::pair{"keys_window_1MB", qsizetype(1) << 20},
                                      std::pair{"keys_window_10MB", qsizetype(10) << 20}}) {
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile f(path);
        const QByteArray page = bench::lfPage(bytes).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size())
            return 1;
        f.close();
        const double ours = median(keyTimes(QStringLiteral(LARKSPIRE_PROGRAM), path, page.size()));
        const double floor = median(keyTimes(QStringLiteral(BARE_WINDOW), path, page.size()));
        if (ours < 0 || floor < 0) {
            std::printf("%s failed: the window could not be driven\n", name);
            continue;
        }
        bench::report(name, ours, floor);
#ifdef BARE_SCINTILLA
        // The other engine, bare, against the same floor.
        const double scintilla =
            median(keyTimes(QStringLiteral(BARE_SCINTILLA), path, page.size()));
        if (scintilla >= 0)
            bench::report(qPrintable(QStringLiteral("%1_bare_qscintilla").arg(QLatin1String(name))),
                          scintilla, floor);
#endif
    }
    return 0;
}
