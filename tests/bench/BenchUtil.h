#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace bench {

// The median wall time of fn over reps runs, in milliseconds; setup runs untimed before each.
template <typename Setup, typename Fn> double medianMs(int reps, Setup setup, Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < reps; ++i) {
        setup();
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename Fn> double medianMs(int reps, Fn fn)
{
    return medianMs(
        reps, [] {}, fn);
}

// Medians of ours and floor, timed in turns so that both run under the same background
// load (a browser engine still rendering, say).
// between, untimed, runs after each of ours: to let work ours left behind finish first.
template <typename Ours, typename Floor, typename Between = void (*)()>
std::pair<double, double> interleavedMs(int reps, Ours ours, Floor floor,
                                        Between between = [] {})
{
    std::vector<double> a, b;
    for (int i = 0; i < reps; ++i) {
        a.push_back(medianMs(1, ours));
        between();
        b.push_back(medianMs(1, floor));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

// One line per figure: "<name> ratio=<ours/floor> ours=<ms> floor=<ms>".
inline void report(const char *name, double ours, double floor)
{
    std::printf("%s ratio=%.2f ours=%.3f floor=%.3f\n", name, ours / floor, ours, floor);
    std::fflush(stdout);
}

// A page of about bytes characters of ordinary HTML lines ending in CR LF.
inline QString htmlPage(qsizetype bytes)
{
    QString page;
    page.reserve(bytes + 80);
    int i = 0;
    while (page.size() < bytes)
        page +=
            QStringLiteral("<p class=\"row\">Line %1 of the page, with <b>some</b> markup.</p>\r\n")
                .arg(i++);
    return page;
}

// The same page with lone LF line ends, as most files on Linux have them.
inline QString lfPage(qsizetype bytes)
{
    return htmlPage(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace bench
