/*
 * Tests the About box, and the font and colour actions, through a shown main window. Each test
 * builds its own window. The About action opens a single top-level box, or brings the open one
 * forward; WindowParts::aboutBox tracks it, and both Escape and OK close it. The test window's
 * registry text, launcher record and message record let the System Info button's lookup, its start
 * and its failure message be checked without running a real tool.
 */
#include "TestWindow.h"
#include "WindowParts.h"
#include "about/frmAbout.h"
#include "app/frmMain.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Window : TestWindow
{
    Window() { showAndWait(); }
};

} // namespace

class AboutBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxIsOneWindow();
    void systemInfoButton();
    void fontAndColourReachOnlyThePane();
};

void AboutBoxTest::aboutBoxIsOneWindow()
{
    Window w;
    parts(w.main).actions().about->trigger();
    frmAbout *about = WindowParts::aboutBox();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("About Larkspire"));
    QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("Build 1.0"));
    QVERIFY(control<QLabel>(about, "lblTitle")->text().endsWith(QStringLiteral("Larkspire")));
    QVERIFY(control<QLabel>(about, "lblDescription")
                ->text()
                .startsWith(QStringLiteral(
                    "Larkspire is a small, fast and easy to use website building application.")));
    QVERIFY(control<QLabel>(about, "hyperlink")
                ->text()
                .contains(QStringLiteral("https://larkspire.example.org/")));
    QCOMPARE(control<QPushButton>(about, "cmdOK")->text(), QStringLiteral("OK"));
    QVERIFY(control<QPushButton>(about, "cmdOK")->isDefault());
    QCOMPARE(control<QPushButton>(about, "cmdSysInfo")->text(), QStringLiteral("&System Info..."));
    QVERIFY(!(about->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!about->parentWidget()); // a window of its own, not closed with the main one
    QVERIFY(about->isWindow());

    parts(w.main).actions().about->trigger(); // brought forward, not a second window
    QCOMPARE(WindowParts::aboutBox(), about);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts every top-level widget that is an frmAbout, so a second box would fail the test even
    // if it were hidden.
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget *w) { return qobject_cast<frmAbout *>(w); }),
             1);

    // aboutBox() becomes null only once the close has been carried out, which is why the checks
    // after Escape and after OK retry.
    QTest::keyClick(about, Qt::Key_Escape);
    QTRY_VERIFY(!WindowParts::aboutBox());
    parts(w.main).actions().about->trigger();
    QVERIFY(WindowParts::aboutBox());
    QTest::mouseClick(control<QPushButton>(WindowParts::aboutBox(), "cmdOK"), Qt::LeftButton);
    QTRY_VERIFY(!WindowParts::aboutBox());
}

void AboutBoxTest::systemInfoButton()
{
    Window w;
    // The hive sets the PATH value that the button reads first; the test expects it split into a
    // program and one argument.
    w.registry.loadText(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                       "Tools\\MSINFO]\n\"PATH\"=\"sysinfo -a\"\n"));
    parts(w.main).actions().about->trigger();
    QTest::mouseClick(control<QPushButton>(WindowParts::aboutBox(), "cmdSysInfo"), Qt::LeftButton);
    QCOMPARE(w.launcher.started, (QList<QStringList>{{"sysinfo", "-a"}}));
    QVERIFY(w.messages.shown.isEmpty());
    // With the launcher failing, the same click shows the unavailable message in place of a start.
    w.launcher.fails = true;
    QTest::mouseClick(control<QPushButton>(WindowParts::aboutBox(), "cmdSysInfo"), Qt::LeftButton);
    QCOMPARE(w.messages.texts(), QStringList{"System Information Is Unavailable At This Time"});
    QVERIFY(WindowParts::aboutBox()); // the About box stays open
}

void AboutBoxTest::fontAndColourReachOnlyThePane()
{
    Window w;
    // Automatic update is turned on first, so any change to the page text would also show in the
    // preview bytes compared below.
    parts(w.main).auto_update_on()->click();
    const QString text = parts(w.main).txtWrite().text();
    const QByteArray preview = w.previewBytes();
    CommonDialog chosen;
    chosen.FontName = QStringLiteral("DejaVu Serif");
    chosen.FontSize = 14;
    chosen.FontBold = true;
    // The font dialog returns this choice. The colour dialog returns the two values in turn, the
    // first for the foreground action and the second for the background one.
    w.dialogs.fonts = {chosen};
    w.dialogs.colors = {0x0000ff, 0x00ffff};
    parts(w.main).actions().font->trigger();
    parts(w.main).actions().foreground->trigger();
    parts(w.main).actions().background->trigger();
    SourceEdit &pane = parts(w.main).txtWrite().widget();
    QCOMPARE(pane.font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(pane.font().pointSizeF(), 14.0);
    QVERIFY(pane.font().bold());
    // The values are read with red in the low byte: 0x0000ff gives red, and 0x00ffff gives red
    // plus green, which is yellow.
    QCOMPARE(pane.palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(pane.palette().color(QPalette::Base), QColor(255, 255, 0));
    // Unchanged text, an unchanged preview and an empty undo stack show that the actions change
    // only how the pane looks.
    QCOMPARE(parts(w.main).txtWrite().text(), text);
    QCOMPARE(w.previewBytes(), preview);
    QVERIFY(parts(w.main).history().undoStack().isEmpty());
    // The window's other controls keep their font.
    QVERIFY(parts(w.main).update()->font().family() != QStringLiteral("DejaVu Serif"));
}

QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
