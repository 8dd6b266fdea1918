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

// The CPU time the program's window thread (its first) has used, in milliseconds, to the
// nanosecond, as the scheduler counts it.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return stat.readAll().split(' ').value(0).toDouble() / 1e6;
}

// Where keys are typed: the keys that take the caret there.
using Place = QStringList;
const Place kEnd = {QStringLiteral("ctrl+End")};
const Place kTop = {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"),
                    QStringLiteral("Down")};

struct Keys
{
    std::vector<double> times; // the milliseconds of each key; empty when not driven
    double cpuPerKeyMs = 0;    // the window thread's CPU over the keys, a key
};

// kKeysPerPlace keys at each place in turn.
Keys keyTimes(const QString &program, const QString &page, qsizetype pageBytes,
              const std::vector<Place> &places)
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
    Keys keys;
    double cpu = 0;
    const qint64 pid = desktop.program().processId();
    const auto typeAt = [&](const QStringList &place) {
        desktop.keys(place);
        desktop.keyAndWait(window, kKeycodes[0]); // settles the move
        const double cpuAtStart = cpuMs(pid);
        for (int i = 0; i < kKeysPerPlace; ++i) {
            keys.times.push_back(desktop.keyAndWait(window, kKeycodes[i % 2]));
            if (keys.times.back() < 0)
                return;
        }
        cpu += cpuMs(pid) - cpuAtStart;
    };
    for (const Place &place : places)
        typeAt(place);
    if (std::any_of(keys.times.begin(), keys.times.end(), [](double t) { return t < 0; }))
        return {};
    keys.cpuPerKeyMs = cpu / double(keys.times.size());
    return keys;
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
    struct Figure
    {
        const char *name;
        qsizetype bytes;
        std::vector<Place> places;
    };
    const Figure figures[] = {
        {"keys_window_1MB", qsizetype(1) << 20, {kEnd, kTop}},
        {"keys_window_10MB", qsizetype(10) << 20, {kEnd, kTop}},
        // The first screen of the page: every line below the caret's follows each key.
        {"keys_window_1MB_middle", qsizetype(1) << 20, {kTop}},
    };
    const QStringList args = QCoreApplication::arguments();
    for (const Figure &figure : figures) {
        const char *name = figure.name;
        if (args.size() > 1 && !QString::fromLatin1(name).contains(args.at(1)))
            continue;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile f(path);
        const QByteArray page = bench::lfPage(figure.bytes).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size())
            return 1;
        f.close();
        const Keys ours =
            keyTimes(QStringLiteral(LARKSPIRE_PROGRAM), path, page.size(), figure.places);
        const Keys floor = keyTimes(QStringLiteral(BARE_WINDOW), path, page.size(), figure.places);
        if (ours.times.empty() || floor.times.empty()) {
            std::printf("%s failed: the window could not be driven\n", name);
            continue;
        }
        bench::report(name, median(ours.times), median(floor.times));
        std::printf("  %s_cpu ratio=%.2f per key: the window thread %.3f ms, floor %.3f ms\n", name,
                    ours.cpuPerKeyMs / floor.cpuPerKeyMs, ours.cpuPerKeyMs, floor.cpuPerKeyMs);
#ifdef BARE_SCINTILLA
        // The other engine, bare, against the same floor.
        if (figure.places.size() > 1) {
            const Keys scintilla =
                keyTimes(QStringLiteral(BARE_SCINTILLA), path, page.size(), figure.places);
            if (!scintilla.times.empty())
                bench::report(
                    qPrintable(QStringLiteral("%1_bare_qscintilla").arg(QLatin1String(name))),
                    median(scintilla.times), median(floor.times));
        }
#endif
    }
    return 0;
}
