// Benchmarks of the editor window: typing with Auto Update on, start-up, and a large page.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

// Puts a page of about size characters in the pane with the caret in its middle, then times 41
// alternating runs through bench::interleavedMs and prints one report line named name.
void keystroke(const char *name, qsizetype size, frmMain &window, const QString &scratch)
{
    PlainTextPane &pane = parts(window).txtWrite();
    pane.setText(bench::htmlPage(size));
    pane.setSelStart(pane.length() / 2);
    LivePreview &preview = parts(window).preview();
    // Taken before any key is typed, so the floor writes the page as it was; the 41 typed x
    // characters grow ours by at most 41 characters.
    const QByteArray bytes = pane.text().toUtf8();
    parts(window).auto_update_on()->click();
    // One key in the middle with Auto Update on, until its refresh has written the file and
    // started the view's navigation (the writer's thread included), against writing the
    // whole file.
    const auto [ours, floor] = bench::interleavedMs(
        41,
        [&] {
            pane.setSelText(QStringLiteral("x"));
            preview.finishWriting();
        },
        [&] {
            QFile f(scratch);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        });
    // Auto Update goes off again, so the next call's setText runs before Auto Update is turned on.
    parts(window).auto_update_off()->click();
    bench::report(name, ours, floor);
    // With BENCH_DETAIL set, three further medians of 31 runs each split the keystroke's cost:
    // navigating to the preview file, encoding the text to UTF-8, and reading the text.
    if (qEnvironmentVariableIsSet("BENCH_DETAIL")) {
        const QString path =
            previewFileIn(QFileInfo(scratch).absolutePath() + QStringLiteral("/run"));
        auto &view = static_cast<BrowserView &>(parts(window).WebBrowser1());
        std::printf("  navigate=%.3f toUtf8=%.3f text=%.3f\n",
                    bench::medianMs(31, [&] { view.navigate(path); }),
                    bench::medianMs(31, [&] { (void)pane.text().toUtf8(); }),
                    bench::medianMs(31, [&] { (void)pane.text(); }));
    }
}

// The timer starts before start() runs, so building and showing the window count too. Returns
// milliseconds until the page reports loadFinished, or -1 after 30 s without it.
double loadTime(const std::function<QWebEnginePage *()> &start)
{
    QElapsedTimer timer;
    timer.start();
    QWebEnginePage *page = start();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    if (!loaded.wait(30000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString scratch = dir.path() + QStringLiteral("/floor.html");
    TestPlatform fakes;

    {
        // Warm the browser engine up so neither start-up pays for its first start.
        QWebEngineView warm;
        warm.show();
        loadTime([&] {
            warm.load(QUrl::fromLocalFile(scratch));
            return warm.page();
        });
    }
    std::vector<double> ours, floor;
    QFile initial(dir.path() + QStringLiteral("/initial.html"));
    // Five rounds, each one timing the editor window and then a bare view. Index 2 of the five
    // sorted times is the median.
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<frmMain> window;
        ours.push_back(loadTime([&] {
            window =
                std::make_unique<frmMain>(fakes.withWebEngine, dir.path() + QStringLiteral("/run"));
            window->show();
            return fakes.webPreview->view()->page();
        }));
        // QFile::copy does not overwrite an existing file, so the copy from the last round is
        // removed first. The bare view then loads the same file the window's preview wrote.
        QFile::remove(initial.fileName());
        QFile::copy(previewFileIn(dir.path() + QStringLiteral("/run")), initial.fileName());
        // The window is destroyed before the bare view is timed, so the two never run at once.
        window.reset();
        std::unique_ptr<QWebEngineView> bare;
        floor.push_back(loadTime([&] {
            bare = std::make_unique<QWebEngineView>();
            bare->resize(703, 225);
            bare->show();
            bare->load(QUrl::fromLocalFile(initial.fileName()));
            return bare->page();
        }));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(floor.begin(), floor.end());
    bench::report("startup_preview", ours[2], floor[2]);

    frmMain window(fakes.withWebEngine, dir.path() + QStringLiteral("/run"));
    window.show();
    keystroke("keystroke_autoupdate_100KB", 100 * 1024, window, scratch);
    keystroke("keystroke_autoupdate_1MB", 1024 * 1024, window, scratch);

    const QString big = bench::htmlPage(10 * 1024 * 1024);
    PlainTextPane &pane = parts(window).txtWrite();
    // Until the whole page is in the widget.
    const double setText = bench::medianMs(5, [&] {
        pane.setText(big);
        // setText can return before the whole page is in the widget; events are processed until
        // loading() is false. setPlainText on the bare editor, sized like the pane, is the floor.
        while (pane.loading())
            QCoreApplication::processEvents();
    });
    QPlainTextEdit bare;
    bare.resize(pane.widget().size());
    bare.show();
    const double setPlain = bench::medianMs(5, [&] { bare.setPlainText(big); });
    bench::report("pane_settext_10MB", setText, setPlain);
    return 0;
}
