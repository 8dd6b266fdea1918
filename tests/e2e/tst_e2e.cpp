// The real program on a virtual display, driven by keys and clicks: the behaviours that
// only a real window system shows (activation order, focus, window lifetimes, the font list).
#include "Desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int kTimeoutMs = 20000;

// Design rectangles in twips, as the windows lay out their controls.
constexpr QSize kMainClient(10545, 7395);
constexpr QRect kSourcePane(120, 480, 10335, 3135);
constexpr QRect kAutoUpdateBox(7700, 3695, 1000, 195); // Text1
constexpr QRect kAutoUpdateOn(8800, 3640, 615, 305);
constexpr QRect kPreview(120, 3960, 10335, 3375); // WebBrowser1
constexpr QSize kFindReplaceClient(4110, 1620);
constexpr QRect kFindReplaceBlank(2000, 1400, 1000, 200); // below the check boxes
constexpr QRect kReplaceButton(3000, 600, 855, 375);
constexpr QSize kAboutClient(5730, 3555);
constexpr QRect kAboutOk(4245, 2640, 1260, 345);
constexpr QRect kAboutSysInfo(4260, 3075, 1245, 345);

// The centre of a control in a window whose client area was designed as design twips; the
// height left over above it is the menu bar's.
QPoint centre(const Desktop &d, XWindow window, QSize design, QRect control)
{
    const QRect g = d.geometry(window);
    const double scale = double(g.width()) / design.width();
    const double above = g.height() - design.height() * scale;
    const QPointF c = QRectF(control).center();
    return QPoint(int(c.x() * scale), int(above + c.y() * scale));
}

// The one recovery copy in folder: its text, or nullopt when there is not exactly one or it
// cannot be read. A copy is a line of JSON, then the text in UTF-16.
std::optional<QString> recoveryText(const QString &folder)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.recovery")});
    if (names.size() != 1)
        return std::nullopt;
    QFile file(folder + u'/' + names.first());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype header = bytes.indexOf('\n');
    if (header < 0 || (bytes.size() - header - 1) % 2 != 0)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar *>(bytes.constData() + header + 1),
                   (bytes.size() - header - 1) / 2);
}

// A point of a window at design twips from its client area's top left.
QPoint at(const Desktop &d, XWindow window, QSize design, QPointF twips)
{
    const QRect g = d.geometry(window);
    const double scale = double(g.width()) / design.width();
    const double above = g.height() - design.height() * scale;
    return QPoint(int(twips.x() * scale), int(above + twips.y() * scale));
}

QByteArray previewOf(const Desktop &d)
{
    return d.preview().value_or(QByteArrayLiteral("<unreadable>"));
}

} // namespace

// A fresh display (with a window manager when asked) and the program started on it.
#define LAUNCH(withWindowManager)                                                                  \
    m_desktop = std::make_unique<Desktop>();                                                       \
    Desktop &d = *m_desktop;                                                                       \
    QVERIFY2(d.startDisplay(), qPrintable(d.error()));                                             \
    if (withWindowManager)                                                                         \
        QVERIFY2(d.startWindowManager(), qPrintable(d.error()));                                   \
    QVERIFY2(d.startProgram(), qPrintable(d.error()))

class EndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void findReplaceSeesEditsAfterNotFound_data();
    void findReplaceSeesEditsAfterNotFound();
    void editKeysActOnThePageFromAnyControl();
    void aboutBoxOutlivesTheMainWindow();
    void fontDialogOpensOnTheFamilyArialResolvesTo();
    void findDialogIsPlacedByTheWindowSystem();
    void killedEditorsChangesComeBack();
    void fileChangedByAnotherProgram();
    void wheelOverThePreviewStaysThere();

private:
    std::unique_ptr<Desktop> m_desktop;
    // A click in the source pane; true once the main window has the focus.
    static bool clickPage(const Desktop &d);
    // Auto Update on, then the whole page replaced by typed text; true once the preview
    // shows it.
    static bool typePage(const Desktop &d, const QString &text);
};

void EndToEndTest::cleanup()
{
    // What the display showed when a test failed, for whoever reads the failure.
    if (m_desktop && QTest::currentTestFailed()) {
        const QString shot =
            QDir::temp().filePath(QStringLiteral("larkspire-e2e-%1.png")
                                      .arg(QString::fromLatin1(QTest::currentTestFunction())));
        if (m_desktop->screenshot(shot))
            qWarning("Screenshot of the display: %s", qPrintable(shot));
        QFile log(m_desktop->logPath());
        if (log.open(QIODevice::ReadOnly))
            qWarning("The program's output, last part:\n%s", log.readAll().right(4000).constData());
    }
    m_desktop.reset();
}

bool EndToEndTest::clickPage(const Desktop &d)
{
    const XWindow main = d.mainWindow();
    return d.click(main, centre(d, main, kMainClient, kSourcePane)) && d.waitForFocus(main);
}

bool EndToEndTest::typePage(const Desktop &d, const QString &text)
{
    const XWindow main = d.mainWindow();
    return d.click(main, centre(d, main, kMainClient, kAutoUpdateOn)) && clickPage(d) &&
           d.keys({QStringLiteral("ctrl+a")}) && d.type(text) &&
           QTest::qWaitFor([&] { return previewOf(d) == text.toUtf8(); }, kTimeoutMs);
}

void EndToEndTest::findReplaceSeesEditsAfterNotFound_data()
{
    QTest::addColumn<bool>("windowManager");
    // Without a window manager nothing hands the focus back when "Not found!" closes.
    QTest::newRow("no window manager") << false;
    QTest::newRow("window manager") << true;
}

void EndToEndTest::findReplaceSeesEditsAfterNotFound()
{
    QFETCH(bool, windowManager);
    LAUNCH(windowManager);
    const XWindow main = d.mainWindow();
    QVERIFY2(typePage(d, QStringLiteral("big cat dog")),
             "the typed page never reached the preview");

    QVERIFY(d.keys({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+h")}));
    const std::optional<XWindow> dialog = d.waitForWindow(QStringLiteral("^Find & Replace$"));
    QVERIFY(dialog);
    QVERIFY(d.waitForFocus(*dialog));
    QVERIFY(d.type(QStringLiteral("cat")));
    QVERIFY(d.keys({QStringLiteral("Return")})); // selects "cat" in the page
    QVERIFY(d.keys({QStringLiteral("ctrl+a")}));
    QVERIFY(d.type(QStringLiteral("cow")));
    QVERIFY(d.keys({QStringLiteral("Return")}));
    std::optional<XWindow> notFound = d.waitForWindow(QStringLiteral("^Larkspire$"), {main});
    QVERIFY2(notFound, "no \"Not found!\" box");
    QVERIFY(d.waitForFocus(*notFound));
    QVERIFY(d.keys({QStringLiteral("Return")}));
    QVERIFY(d.waitUntilGone(*notFound));

    if (windowManager) {
        // The focus comes back from the box: not an activation, so the search box keeps
        // "cow" rather than taking the page's selection, and Find fails again.
        QVERIFY(d.waitForFocus(*dialog));
        QVERIFY(d.keys({QStringLiteral("Return")}));
        notFound = d.waitForWindow(QStringLiteral("^Larkspire$"), {main});
        QVERIFY2(notFound, "the box's closing was taken for an activation");
        QVERIFY(d.waitForFocus(*notFound));
        QVERIFY(d.keys({QStringLiteral("Return")}));
        QVERIFY(d.waitUntilGone(*notFound));
    }

    // Edit the page in the main window, then come back to the dialog: that activation
    // takes a fresh copy of the page.
    QVERIFY(clickPage(d));
    QVERIFY(d.keys({QStringLiteral("ctrl+Home")}));
    QVERIFY(d.type(QStringLiteral("a ")));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray("a big cat dog"), kTimeoutMs);
    QVERIFY(d.click(*dialog, centre(d, *dialog, kFindReplaceClient, kFindReplaceBlank)));
    QVERIFY(d.waitForFocus(*dialog));
    QVERIFY(d.keys({QStringLiteral("ctrl+a")})); // in the search box, which has the focus
    QVERIFY(d.type(QStringLiteral("cat")));
    QVERIFY(d.keys({QStringLiteral("Tab")}));
    QVERIFY(d.type(QStringLiteral("cow")));
    QVERIFY(d.keys({QStringLiteral("Return")})); // Find
    QVERIFY(d.click(*dialog, centre(d, *dialog, kFindReplaceClient, kReplaceButton)));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray("a big cow dog"), kTimeoutMs);
}

void EndToEndTest::editKeysActOnThePageFromAnyControl()
{
    LAUNCH(false);
    const XWindow main = d.mainWindow();
    QVERIFY2(typePage(d, QStringLiteral("hello world")),
             "the typed page never reached the preview");
    // The "Auto Update:" box is a text box of its own; the Edit keys still reach the page.
    QVERIFY(d.click(main, centre(d, main, kMainClient, kAutoUpdateBox)));
    const QByteArray twice("hello worldhello world");
    QVERIFY(d.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+v"),
                    QStringLiteral("ctrl+v")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), twice, kTimeoutMs);
    QVERIFY(d.keys({QStringLiteral("ctrl+z")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray("hello world"), kTimeoutMs);
    QVERIFY(d.keys({QStringLiteral("ctrl+y")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), twice, kTimeoutMs);
    QVERIFY(d.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray(), kTimeoutMs);
    // From the preview too.
    QVERIFY(d.click(main, centre(d, main, kMainClient, kPreview)));
    QVERIFY(d.keys({QStringLiteral("ctrl+z")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), twice, kTimeoutMs);
    QVERIFY(d.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+v"),
                    QStringLiteral("ctrl+v")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), twice + twice, kTimeoutMs);
}

void EndToEndTest::aboutBoxOutlivesTheMainWindow()
{
    LAUNCH(false);
    const XWindow main = d.mainWindow();
    // A stand-in for the System Information tool, to show the About box still works.
    const QString started = d.homePath() + QStringLiteral("/sysinfo-started");
    QFile tool(d.binPath() + QStringLiteral("/hardinfo"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(started).toUtf8());
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(clickPage(d));
    // Help is the last menu: open File, then step left to it.
    QVERIFY(d.keys({QStringLiteral("alt+f")}));
    QVERIFY(d.keys({QStringLiteral("Left"), QStringLiteral("Return")}));
    const std::optional<XWindow> about = d.waitForWindow(QStringLiteral("^About Larkspire$"));
    QVERIFY(about);
    QVERIFY(d.waitForFocus(*about));
    // The display gave the About box the focus; the program may not have heard so yet on a
    // busy machine, and a box it shows meanwhile can lose the focus to the late news.
    QTest::qWait(500);

    QVERIFY(d.requestClose(main));
    // Closing may first ask "Save your file?": No.
    std::optional<XWindow> prompt;
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (!d.isViewable(main))
                return true;
            prompt = d.waitForWindow(QStringLiteral(".*"), {main, *about}, 0);
            return prompt.has_value();
        },
        kTimeoutMs));
    if (prompt) {
        QVERIFY(d.waitForFocus(*prompt));
        QVERIFY(d.keys({QStringLiteral("n")}));
    }
    QVERIFY2(d.waitUntilGone(main), "the main window did not close");
    QVERIFY2(d.click(*about, centre(d, *about, kAboutClient, kAboutSysInfo)),
             "the About box went with the main window");
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(started), "the About box went with the main window",
                              kTimeoutMs);
    QVERIFY(d.isViewable(*about));
    QCOMPARE(d.program().state(), QProcess::Running);

    // Its last window closed, the program ends.
    QVERIFY(d.click(*about, centre(d, *about, kAboutClient, kAboutOk)));
    QVERIFY(d.program().waitForFinished(kTimeoutMs));
    QCOMPARE(d.program().exitStatus(), QProcess::NormalExit);
    QCOMPARE(d.program().exitCode(), 0);
}

void EndToEndTest::fontDialogOpensOnTheFamilyArialResolvesTo()
{
    QProcess fcMatch;
    fcMatch.start(QStringLiteral("fc-match"),
                  {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), QStringLiteral("Arial")});
    QVERIFY(fcMatch.waitForFinished(kTimeoutMs));
    const QByteArray served = fcMatch.readAllStandardOutput().trimmed();
    QVERIFY(!served.isEmpty()); // "Liberation Sans" where Arial itself is not installed

    LAUNCH(false);
    QVERIFY2(typePage(d, QStringLiteral("x")), "the typed page never reached the preview");
    QVERIFY(d.keys({QStringLiteral("alt+s"), QStringLiteral("f")}));
    const std::optional<XWindow> dialog = d.waitForWindow(QStringLiteral("^Select Font$"));
    QVERIFY(dialog);
    QVERIFY(d.waitForFocus(*dialog));
    // The family box has the focus: copy what it shows, cancel, and paste it into the page.
    QVERIFY(d.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"), QStringLiteral("Escape")}));
    QVERIFY(d.waitUntilGone(*dialog));
    QVERIFY(clickPage(d));
    QVERIFY(d.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
    QTRY_VERIFY_WITH_TIMEOUT(previewOf(d) != "x", kTimeoutMs);
    // The dialog names a family made by more than one foundry as "Family [Foundry]".
    QString shown = QString::fromUtf8(previewOf(d));
    shown.remove(QRegularExpression(QStringLiteral(" \\[[^\\]]*\\]$")));
    QCOMPARE(shown, QString::fromUtf8(served));
}

void EndToEndTest::findDialogIsPlacedByTheWindowSystem()
{
    LAUNCH(false);
    QVERIFY(clickPage(d));
    // Program- or user-specified position (PPosition, USPosition in the size hints).
    constexpr quint32 kPositionFlags = 0x4 | 0x1;

    QVERIFY(d.keys({QStringLiteral("ctrl+h")}));
    const std::optional<XWindow> replace = d.waitForWindow(QStringLiteral("^Find & Replace$"));
    QVERIFY(replace);
    QVERIFY(d.waitForFocus(*replace)); // settled before the next click
    const std::optional<quint32> replaceHints = d.normalHintsFlags(*replace);
    QVERIFY(replaceHints);
    QVERIFY2(*replaceHints & kPositionFlags, "Find & Replace is centred by the program");

    QVERIFY(clickPage(d));
    QVERIFY(d.keys({QStringLiteral("ctrl+f")}));
    const std::optional<XWindow> find = d.waitForWindow(QStringLiteral("^Find$"));
    QVERIFY(find);
    const std::optional<quint32> findHints = d.normalHintsFlags(*find);
    QVERIFY(findHints);
    QCOMPARE(*findHints & kPositionFlags, 0u);
}

// Typing, then kill -9 at a random moment: the copy on disk holds the text as it was at most
// two seconds before, and the next start brings it back. LARKSPIRE_KILL_RUNS sets how many
// kills (scripts/kill-trial runs 20).
void EndToEndTest::killedEditorsChangesComeBack()
{
    const int runs = qEnvironmentVariableIsSet("LARKSPIRE_KILL_RUNS")
                         ? qEnvironmentVariableIntValue("LARKSPIRE_KILL_RUNS")
                         : 2;
    m_desktop = std::make_unique<Desktop>();
    Desktop &d = *m_desktop;
    QVERIFY2(d.startDisplay(), qPrintable(d.error()));
    QVERIFY(QDir().mkpath(d.homePath()));
    const QString page = d.homePath() + QStringLiteral("/index.html");
    const QString start = QStringLiteral("<p>start</p>\r\n");
    {
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(start.toUtf8());
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    QString text = start;
    int word = 0;
    qint64 longestLag = 0;
    // Yes in the box that offers the copy back, once the start has put it up.
    const auto recover = [&] {
        const auto box = d.waitForWindow(QStringLiteral("^Larkspire$"), {d.mainWindow()});
        return box && d.waitForFocus(*box) && d.keys({QStringLiteral("Return")}) &&
               d.waitUntilGone(*box);
    };
    // A start with the page, taking back what the last one left, and a click into the pane.
    const auto startAndRecover = [&] {
        const bool offered = recoveryText(d.recoveryPath()).has_value();
        return d.startProgram({page}) && (!offered || recover()) && clickPage(d);
    };
    for (int run = 0; run < runs; ++run) {
        QVERIFY2(startAndRecover(), qPrintable(d.error()));
        QVERIFY(d.keys({QStringLiteral("ctrl+End")}));
        // One word at a time, each noted with when it had been sent.
        QElapsedTimer clock;
        clock.start();
        const qint64 killAt = 300 + random.bounded(3700);
        QList<std::pair<qint64, qsizetype>> sent; // time, length of the text by then
        const qsizetype base = text.size();
        while (clock.elapsed() < killAt) {
            const QString typed = QStringLiteral("w%1 ").arg(word++);
            QVERIFY(d.type(typed));
            text += typed;
            sent.append({clock.elapsed(), text.size()});
        }
        d.program().kill();
        QVERIFY(d.program().waitForFinished(10000));
        const qint64 killed = clock.elapsed();
        qsizetype due = base;
        for (const auto &[at, length] : sent) {
            if (at <= killed - 2000)
                due = length;
        }
        const std::optional<QString> copy = recoveryText(d.recoveryPath());
        if (!copy) {
            // Nothing was typed long enough before the kill to be due, nor written yet.
            QVERIFY2(due == base && base == start.size(),
                     qPrintable(QStringLiteral("run %1: no copy").arg(run)));
            text = start;
            continue;
        }
        QVERIFY2(text.startsWith(*copy) && copy->size() >= due,
                 qPrintable(QStringLiteral("run %1: the copy holds %2 of %3 characters, at "
                                           "least %4 were due")
                                .arg(run)
                                .arg(copy->size())
                                .arg(text.size())
                                .arg(due)));
        // How long before the kill the first word the copy lacks was sent.
        for (const auto &[at, length] : sent) {
            if (length > copy->size()) {
                longestLag = std::max(longestLag, killed - at);
                break;
            }
        }
        text = *copy;
    }
    qInfo("%d kills; the copy lacked nothing sent more than %lld ms before a kill", runs,
          longestLag);
    // The last start: recovered, then saved where it belongs.
    QVERIFY2(startAndRecover(), qPrintable(d.error()));
    QVERIFY(d.keys({QStringLiteral("ctrl+s")}));
    const auto saved = d.waitForWindow(QStringLiteral("^File save confirmation$"));
    QVERIFY(saved);
    QVERIFY(d.waitForFocus(*saved) && d.keys({QStringLiteral("Return")}));
    QFile f(page);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString expected = text.endsWith(QStringLiteral("\r\n")) ? text : text + "\r\n";
    QCOMPARE(QString::fromUtf8(f.readAll()), expected);
    QTRY_VERIFY(!recoveryText(d.recoveryPath()));
}

// Another program changes the open page's file: Save asks before writing over it, the line
// above the pane offers Reload, and Undo takes the Reload back.
void EndToEndTest::fileChangedByAnotherProgram()
{
    m_desktop = std::make_unique<Desktop>();
    Desktop &d = *m_desktop;
    QVERIFY2(d.startDisplay(), qPrintable(d.error()));
    QVERIFY(QDir().mkpath(d.homePath()));
    const QString page = d.homePath() + QStringLiteral("/index.html");
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    QVERIFY(write(page, "<p>one</p>\r\n"));
    QVERIFY2(d.startProgram({page}), qPrintable(d.error()));
    const XWindow main = d.mainWindow();
    QVERIFY(d.click(main, centre(d, main, kMainClient, kAutoUpdateOn)));
    QVERIFY(clickPage(d));
    QVERIFY(d.keys({QStringLiteral("ctrl+End")}));
    QVERIFY(d.type(QStringLiteral("mine")));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray("<p>one</p>\r\nmine"), kTimeoutMs);

    // Saved by another program the way many do: a new file renamed over the old.
    QVERIFY(write(page + QStringLiteral(".new"), "<p>theirs</p>\r\n"));
    QVERIFY(QFile::rename(page + QStringLiteral(".new"), page) ||
            (QFile::remove(page) && QFile::rename(page + QStringLiteral(".new"), page)));

    // Save asks; No (Escape) leaves their file.
    QVERIFY(d.keys({QStringLiteral("ctrl+s")}));
    auto question = d.waitForWindow(QStringLiteral("^Larkspire$"), {main});
    QVERIFY2(question, "Save wrote over the other program's change without asking");
    QVERIFY(d.waitForFocus(*question) && d.keys({QStringLiteral("Escape")}));
    QVERIFY(d.waitUntilGone(*question));
    QCOMPARE(read(page), QByteArray("<p>theirs</p>\r\n"));

    // The Reload button at the right of the line above the pane.
    const QPoint reload =
        at(d, main, kMainClient, QPointF(kSourcePane.right() - 900, kSourcePane.top() + 200));
    QTRY_VERIFY_WITH_TIMEOUT(
        d.click(main, reload) && previewOf(d) == QByteArray("<p>theirs</p>\r\n"), kTimeoutMs);
    QVERIFY(d.keys({QStringLiteral("ctrl+z")}));
    QTRY_COMPARE_WITH_TIMEOUT(previewOf(d), QByteArray("<p>one</p>\r\nmine"), kTimeoutMs);

    // Yes writes over it.
    QVERIFY(d.keys({QStringLiteral("ctrl+s")}));
    question = d.waitForWindow(QStringLiteral("^Larkspire$"), {main});
    QVERIFY(question);
    QVERIFY(d.waitForFocus(*question) && d.keys({QStringLiteral("Return")}));
    const auto saved = d.waitForWindow(QStringLiteral("^File save confirmation$"));
    QVERIFY(saved);
    QVERIFY(d.waitForFocus(*saved) && d.keys({QStringLiteral("Return")}));
    QCOMPARE(read(page), QByteArray("<p>one</p>\r\nmine\r\n"));
}

// A wheel turned over the preview past the end of the page never scrolls the source pane:
// the author's next click lands on the line they see.
void EndToEndTest::wheelOverThePreviewStaysThere()
{
    m_desktop = std::make_unique<Desktop>();
    Desktop &d = *m_desktop;
    QVERIFY2(d.startDisplay(), qPrintable(d.error()));
    QVERIFY(QDir().mkpath(d.homePath()));
    const QString page = d.homePath() + QStringLiteral("/long.html");
    QByteArray text;
    for (int i = 0; i < 150; ++i)
        text += "<p>line " + QByteArray::number(i) + "</p>\n";
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    QVERIFY2(d.startProgram({page}), qPrintable(d.error()));
    const XWindow main = d.mainWindow();
    const QRect g = d.geometry(main);
    const auto shot = [&d, g](const QString &name) {
        const QString path = QDir::temp().filePath(name);
        return d.screenshot(path) ? QImage(path).copy(g) : QImage();
    };
    // The source pane's rows, from a little below its top to a little above its bottom.
    const QPoint sourceTop =
        at(d, main, kMainClient, QPointF(kSourcePane.center().x(), kSourcePane.top() + 300));
    const QPoint sourceBottom =
        at(d, main, kMainClient, QPointF(kSourcePane.center().x(), kSourcePane.bottom() - 300));
    const QPoint previewTop =
        at(d, main, kMainClient, QPointF(kPreview.center().x(), kPreview.top() + 300));
    const QRect source(0, sourceTop.y(), g.width(), sourceBottom.y() - sourceTop.y());
    const QRect preview(0, previewTop.y(), g.width(), g.height() - previewTop.y() - 10);
    const QImage before = shot(QStringLiteral("larkspire-e2e-wheel-1.png"));
    QVERIFY(!before.isNull());

    // Far past the end of the page shown.
    QVERIFY(d.wheel(main, centre(d, main, kMainClient, kPreview), 150));
    QImage after;
    QTRY_VERIFY_WITH_TIMEOUT(
        (after = shot(QStringLiteral("larkspire-e2e-wheel-2.png"))).copy(preview) !=
            before.copy(preview),
        kTimeoutMs);
    QVERIFY(d.wheel(main, centre(d, main, kMainClient, kPreview), 150));
    // Once the wheel has been handled the window answers; then the pane must be as it was.
    QVERIFY(d.keyAndWait(main, 50) >= 0); // Shift, which types nothing
    after = shot(QStringLiteral("larkspire-e2e-wheel-3.png"));
    QVERIFY(after.copy(source) == before.copy(source));
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
