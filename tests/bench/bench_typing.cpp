// Typing and opening large pages through the real main window (real source pane, real
// browser view), against a bare QPlainTextEdit that holds the same text in real lines.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"
#include "widgets/TypingHelper.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <ctime>

namespace {

constexpr int kKeysPerPlace = 100; // typed in the middle, then as many at the end

bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    const QByteArray bytes = text.toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString rawRead(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(f.readAll());
}

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Types the keys into widget one at a time, letting the window handle what each key
// started (painting, the preview's messages) before the next one.
void typeKeys(QWidget &widget)
{
    for (int i = 0; i < kKeysPerPlace; ++i) {
        QTest::keyClick(&widget, char('a' + i % 26));
        QCoreApplication::processEvents();
    }
}

// Types into the middle and at the end of the window's page.
void typeIntoWindow(frmMain &window)
{
    PlainTextPane &pane = parts(window).txtWrite();
    pane.setSelStart(pane.length() / 2);
    typeKeys(pane.widget());
    pane.setSelStart(pane.length());
    typeKeys(pane.widget());
}

void typeIntoBare(QPlainTextEdit &bare)
{
    QTextCursor cursor(bare.document());
    cursor.setPosition(bare.document()->characterCount() / 2);
    bare.setTextCursor(cursor);
    typeKeys(bare);
    cursor.movePosition(QTextCursor::End);
    bare.setTextCursor(cursor);
    typeKeys(bare);
}

void openPage(frmMain &window, TestPlatform &fakes, const QString &path)
{
    parts(window).txtWrite().setText(QString()); // so Open asks nothing
    fakes.dialogs.paths = {path};
    parts(window).document().Open();
    // A large page goes into the pane a piece at a time: time it until it is all in.
    while (parts(window).txtWrite().loading())
        QCoreApplication::processEvents();
}

// A figure whose name does not contain the first argument, when given, is left out.
bool wanted(const char *name)
{
    const QStringList args = QCoreApplication::arguments();
    return args.size() < 2 || QString::fromLatin1(name).contains(args.at(1));
}

void typing(const char *name, const QString &page, bool autoUpdate, frmMain &window,
            TestPlatform &fakes, const QString &path)
{
    if (!wanted(name))
        return;
    if (!writeFile(path, page)) {
        std::printf("%s failed: cannot write the page\n", name);
        return;
    }
    (autoUpdate ? parts(window).auto_update_on() : parts(window).auto_update_off())->click();
    openPage(window, fakes, path);
    QPlainTextEdit bare;
    bare.resize(parts(window).txtWrite().widget().size());
    bare.show();
    bare.setPlainText(page);
    // The preview file is written on a thread of its own: its work is not the window's
    // time, but it is the editor's CPU, so it is let finish before the floor's turn and its
    // CPU is printed beside the ratio.
    double backgroundMs = 0;
    double windowCpuMs = 0;
    double floorCpuMs = 0;
    double processAtStart = 0;
    double threadAtStart = 0;
    const auto [ours, floor] = bench::interleavedMs(
        5,
        [&] {
            processAtStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            threadAtStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            typeIntoWindow(window);
        },
        [&] {
            const double thread = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            typeIntoBare(bare);
            floorCpuMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - thread;
        },
        [&] {
            parts(window).preview().finishWriting();
            const double windowCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadAtStart;
            windowCpuMs += windowCpu;
            backgroundMs += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processAtStart - windowCpu;
        });
    // interleavedMs times whole rounds; report per key.
    constexpr int kKeys = 2 * kKeysPerPlace;
    bench::report(name, ours / kKeys, floor / kKeys);
    if (autoUpdate) {
        // The view loads each refresh in its own process, on the same cores: the window's
        // thread may wait for a core. Its CPU, with the navigations it starts once each file
        // is written, against the bare widget's.
        std::printf("  %s_cpu ratio=%.2f per key: window thread %.3f ms, floor %.3f ms, the "
                    "editor's other threads (preview writer, browser side) %.3f ms\n",
                    name, windowCpuMs / floorCpuMs, windowCpuMs / (5 * kKeys),
                    floorCpuMs / (5 * kKeys), backgroundMs / (5 * kKeys));
    }
    parts(window).auto_update_off()->click();
}

// Markup typed as an author types it: start tags whose ">" adds the end tag, attributes and
// values that open and narrow the list, a reference, and "</" that closes an element.
const QString kMarkupKeys = QStringLiteral(
    "<section class=\"intro\" id=\"s1\"><p title=\"x\">Fish &amp; chips <b>now</b></");

void typeMarkup(QWidget &widget)
{
    for (const QChar c : kMarkupKeys) {
        QTest::keyClick(&widget, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// The same keys typed into the middle and at the end of the page with the typing help on
// (ours) and off (floor).
void typingMarkup(const char *name, const QString &page, frmMain &window, TestPlatform &fakes,
                  const QString &path)
{
    if (!wanted(name))
        return;
    if (!writeFile(path, page)) {
        std::printf("%s failed: cannot write the page\n", name);
        return;
    }
    openPage(window, fakes, path);
    PlainTextPane &pane = parts(window).txtWrite();
    TypingHelper &help = *window.findChild<TypingHelper *>();
    const auto typeAt = [&](bool on) {
        help.setEnabled(on);
        pane.setSelStart(pane.length() / 2);
        typeMarkup(pane.widget());
        pane.setSelStart(pane.length());
        typeMarkup(pane.widget());
    };
    const auto [ours, floor] = bench::interleavedMs(
        5, [&] { typeAt(true); }, [&] { typeAt(false); });
    const double keys = 2.0 * double(kMarkupKeys.size());
    bench::report(name, ours / keys, floor / keys);
    help.setEnabled(true);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.withWebEngine, dir.filePath(QStringLiteral("preview")));
    window.show();
    const QString path = dir.filePath(QStringLiteral("page.html"));

    const QString lf1 = bench::lfPage(1024 * 1024);
    const QString lf10 = bench::lfPage(10 * 1024 * 1024);
    typing("typing_lf_1MB", lf1, false, window, fakes, path);
    typingMarkup("typing_lf_1MB_markup", lf1, window, fakes, path);
    typing("typing_lf_10MB", lf10, false, window, fakes, path);
    typing("typing_crlf_10MB", bench::htmlPage(10 * 1024 * 1024), false, window, fakes, path);
    // The colouring's worst case: every line after the last one typed into is script, and the
    // end of the page is still inside it.
    typing("typing_open_script_10MB", lf10 + QStringLiteral("<script>\nvar unfinished = [\n"),
           false, window, fakes, path);
    typing("typing_autoupdate_1MB", lf1, true, window, fakes, path);
    typing("typing_autoupdate_10MB", lf10, true, window, fakes, path);

    if (!wanted("open_lf_10MB"))
        return 0;
    if (!writeFile(path, lf10))
        return 1;
    QPlainTextEdit bare;
    bare.resize(parts(window).txtWrite().widget().size());
    bare.show();
    const auto [openOurs, openFloor] = bench::interleavedMs(
        5, [&] { openPage(window, fakes, path); },
        [&] {
            bare.setPlainText(QString());
            bare.setPlainText(rawRead(path));
        });
    bench::report("open_lf_10MB", openOurs, openFloor);
    return 0;
}
