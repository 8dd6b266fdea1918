// The page checks on a 1 MB page: a full check against a bare parse of the same text by the
// parser the checks use (libgumbo), and typing into the real window with checks on against
// checks off.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "check/PageCheck.h"
#include "check/ProblemChecker.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gumbo.h>

namespace {

// A 1 MB page with a problem of each common kind every hundred lines: a stray end tag, an
// image without alt text whose file is missing, and an id used twice; the other images'
// files are there.
QString problemPage()
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head><title>Bench</title>"
                                  "</head>\n<body>\n");
    for (int i = 0; page.size() < 1024 * 1024; ++i) {
        if (i % 100 == 0)
            page += QStringLiteral("<p id=\"twice\">Line %1</span> <img src=\"gone%1.png\"></p>\n")
                        .arg(i);
        else if (i % 10 == 0)
            page += QStringLiteral("<p>Line %1 <img src=\"there.png\" alt=\"x\"></p>\n").arg(i);
        else
            page += QStringLiteral("<p class=\"row\">Line %1 of the page, with <b>some</b> "
                                   "markup.</p>\n")
                        .arg(i);
    }
    return page + QStringLiteral("</body>\n</html>\n");
}

bool wanted(const char *name)
{
    const QStringList args = QCoreApplication::arguments();
    return args.size() < 2 || QString::fromLatin1(name).contains(args.at(1));
}

void checkVersusParse(const QString &page, const QString &folder)
{
    if (!wanted("check_1MB"))
        return;
    const QByteArray utf8 = page.toUtf8();
    qsizetype problems = 0;
    const auto [ours, floor] = bench::interleavedMs(
        7, [&] { problems = PageCheck::check(page, folder).size(); },
        [&] {
            GumboOutput *out = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                        size_t(utf8.size()));
            gumbo_destroy_output(&kGumboDefaultOptions, out);
        });
    bench::report("check_1MB", ours, floor);
    std::printf("  check_1MB: %lld problems in a page of %lld characters\n",
                static_cast<long long>(problems), static_cast<long long>(page.size()));
}

// Lets the window be idle long enough for a check to start, as a typist's pause does.
void pause(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void typingWithChecks(const QString &path, TestPlatform &fakes)
{
    if (!wanted("typing_lf_1MB_checking"))
        return;
    QTemporaryDir previews;
    frmMain window(fakes.platform, previews.filePath(QStringLiteral("preview")));
    window.show();
    PlainTextPane &pane = parts(window).txtWrite();
    ProblemChecker &checker = *window.findChild<ProblemChecker *>();
    pane.setText(QString()); // so Open asks nothing
    fakes.dialogs.paths = {path};
    parts(window).document().Open();
    while (pane.loading())
        QCoreApplication::processEvents();
    if (pane.length() < 1024 * 1024) {
        std::printf("typing_lf_1MB_checking failed: the page was not opened\n");
        return;
    }
    QSignalSpy checked(&checker, &ProblemChecker::checked);

    constexpr int kKeys = 100;
    // Each round: a pause in which a check of the page starts, then keys typed in the middle
    // of the page, each handled before the next, while that check runs.
    const auto round = [&] {
        pane.setSelStart(pane.length() / 2);
        for (int i = 0; i < kKeys; ++i) {
            QTest::keyClick(&pane.widget(), char('a' + i % 26));
            QCoreApplication::processEvents();
        }
    };
    const auto between = [&] { pause(ProblemChecker::kDelay + 50); };
    std::vector<double> on, off;
    for (int i = 0; i < 7; ++i) {
        checker.setEnabled(true);
        between();
        on.push_back(bench::medianMs(1, round));
        checker.setEnabled(false);
        between();
        off.push_back(bench::medianMs(1, round));
    }
    std::sort(on.begin(), on.end());
    std::sort(off.begin(), off.end());
    bench::report("typing_lf_1MB_checking", on[on.size() / 2] / kKeys, off[off.size() / 2] / kKeys);

    // A check's result on the window's thread: the marks of the whole page put in.
    checker.setEnabled(true);
    checked.clear();
    const double landing = bench::medianMs(1, [&] { (void)checked.wait(10000); });
    std::printf("  typing_lf_1MB_checking: a check ends %.0f ms after the last key (the "
                "pause of %d ms included), with %lld problems\n",
                landing, ProblemChecker::kDelay,
                static_cast<long long>(checker.problems().size()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile there(dir.filePath(QStringLiteral("there.png")));
    if (!there.open(QIODevice::WriteOnly))
        return 1;
    const QString page = problemPage();
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) != page.toUtf8().size())
        return 1;
    file.close();
    checkVersusParse(page, dir.path());
    TestPlatform fakes;
    typingWithChecks(path, fakes);
    return 0;
}
