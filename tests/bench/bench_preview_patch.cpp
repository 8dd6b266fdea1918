// A one-character edit as the author sees it arrive in the preview: the real main window with
// the real browser view on a virtual display, timed from the edit until the page's new colour
// is on the display. Changed in place (Auto Update on), against the same edit shown by a load
// of the page (UPDATE! with Shift held), in turns in the same run.
#include "BenchUtil.h"
#include "Desktop.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <vector>

namespace {

// The page's block takes one colour or the other, by its last digit.
constexpr quint32 kColours[] = {0xccddee, 0xccddef};
constexpr char kDigits[] = {'e', 'f'};
constexpr qint64 kPaintedPixels = 20000;
constexpr int kTurns = 5;

// A long page of sections, with the coloured block in a section in its middle, where the
// author is at work.
QString page(qsizetype size)
{
    QString text = QStringLiteral("<!DOCTYPE html><html><head><title>page</title></head>\n"
                                  "<body><main>\n");
    for (int i = 0; text.size() < size; ++i) {
        text += QStringLiteral("<section>\n<h2>Part %1</h2>\n").arg(i);
        if (text.size() > size / 2 && !text.contains(QStringLiteral("block")))
            text += QStringLiteral("<div class=\"block\" style=\"height: 300px; background: "
                                   "#ccdde"
                                   "e\"></div>\n");
        for (int j = 0; j < 10; ++j)
            text += QStringLiteral("<p>Paragraph %1 of a long page, with <em>text</em> enough "
                                   "to wrap in the preview.</p>\n")
                        .arg(j);
        text += QStringLiteral("</section>\n");
    }
    return text + QStringLiteral("</main></body></html>\n");
}

struct Bench
{
    Desktop &desktop;
    frmMain &window;
    TestPlatform &fakes;
    qsizetype digitAt = 0;
    int shown = 0; // the colour on the display

    bool settled() const
    {
        return !parts(window).preview().writing() && fakes.webPreview->settled();
    }
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 60000) const
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    bool positionsKnown() const
    {
        bool known = false;
        bool answered = false;
        fakes.webPreview->view()->page()->runJavaScript(
            QStringLiteral("larkspirePreview.positionsKnown()"), QWebEngineScript::ApplicationWorld,
            [&](const QVariant &value) {
                known = value.toBool();
                answered = true;
            });
        waitUntil([&] { return answered; });
        return known;
    }
    bool painted(int colour) const
    {
        return desktop.pixelsOfColour(kColours[colour]) >= kPaintedPixels;
    }
    // The milliseconds from the edit to the new colour on the display; negative when it never
    // came.
    double flip(bool reload)
    {
        PlainTextPane &pane = parts(window).txtWrite();
        const int next = 1 - shown;
        QElapsedTimer clock;
        clock.start();
        pane.setSelStart(digitAt);
        pane.setSelLength(1);
        pane.setSelText(QString(QLatin1Char(kDigits[next])));
        if (reload)
            parts(window).preview().update_Click(true);
        if (!waitUntil([&] { return painted(next); }))
            return -1;
        const double ms = clock.nsecsElapsed() / 1e6;
        shown = next;
        waitUntil([&] { return settled(); });
        return ms;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() || v.front() < 0 ? -1 : v[v.size() / 2];
}

void measure(const char *name, qsizetype size, Desktop &desktop)
{
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.withWebEngine, dir.filePath(QStringLiteral("preview")));
    window.show();
    Bench bench{desktop, window, fakes};
    const QString text = page(size);
    bench.digitAt = text.indexOf(QStringLiteral("e\"></div>"));
    parts(window).txtWrite().setText(text);
    parts(window).preview().update_Click(true);
    const auto scrollToBlock = [&] {
        fakes.webPreview->view()->page()->runJavaScript(
            QStringLiteral("document.querySelector('.block').scrollIntoView()"));
    };
    if (!bench.waitUntil([&] { return bench.settled() && fakes.webPreview->attached(); }) ||
        !bench.waitUntil([&] {
            scrollToBlock();
            return bench.painted(0);
        })) {
        std::printf("%s failed: the page never showed\n", name);
        return;
    }
    // The caret's element is not outlined: the edit alone is timed.
    parts(window).update()->setFocus();
    fakes.webPreview->outlineSource(-1);
    bench.waitUntil([&] { return bench.positionsKnown(); });
    std::vector<double> patched;
    std::vector<double> loaded;
    for (int i = 0; i < kTurns; ++i) {
        parts(window).auto_update_on()->click();
        patched.push_back(bench.flip(false));
        parts(window).auto_update_off()->click();
        loaded.push_back(bench.flip(true));
        // The next edit is changed in place only once the map holds the page loaded, and
        // parsed in part once it knows the page's positions, as it does while an author types.
        bench.waitUntil([&] { return fakes.webPreview->attached(); });
        bench.waitUntil([&] { return bench.positionsKnown(); });
    }
    const double o = median(patched);
    const double b = median(loaded);
    if (o < 0 || b < 0) {
        std::printf("%s failed: an edit never showed\n", name);
        return;
    }
    bench::report(name, o, b);
    if (size < 1024 * 1024)
        return;
    // The map's parse of the same page (positions, tied to the page's nodes), against the
    // parser's own parse of the text, in the view.
    QVariantMap times;
    bool answered = false;
    fakes.webPreview->view()->page()->runJavaScript(
        QStringLiteral("larkspirePreview.timeMapParse()"), QWebEngineScript::ApplicationWorld,
        [&](const QVariant &value) {
            times = value.toMap();
            answered = true;
        });
    bench.waitUntil([&] { return answered; });
    if (times.isEmpty()) {
        std::printf("map_parse_1MB failed: no answer\n");
        return;
    }
    bench::report("map_parse_1MB", times.value(QStringLiteral("map")).toDouble(),
                  times.value(QStringLiteral("bare")).toDouble());
}

} // namespace

int main(int argc, char *argv[])
{
    Desktop desktop;
    if (!desktop.startDisplay()) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop.error()));
        return 1;
    }
    qputenv("DISPLAY", desktop.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    measure("preview_patch_100KB", 100 * 1024, desktop);
    measure("preview_patch_1MB", 1024 * 1024, desktop);
    return 0;
}
