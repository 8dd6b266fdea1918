/*
 * Drives the main window, frmMain, over a TestPlatform whose settings, dialogs, message boxes and
 * preview are test fakes. It checks the start state, menus, shortcuts, preview refreshes, layout
 * scaling and the long-line notice. Window builds the form over a temporary folder, and
 * previewFile and previewBytes read the preview the window wrote there. Answers and paths are
 * queued in the fakes before the action that consumes them is triggered. The fake preview's calls
 * record each navigation and the page file each refresh named.
 */
#include "TestPlatform.h"
#include "TestWindow.h"
#include "WindowParts.h"
#include "app/InitialPage.h"
#include "app/frmMain.h"
#include "history/HistoryControls.h"
#include "platform/Platform.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A main window over fake settings and a recording preview.
struct Window : TestPlatform
{
    // Declared before window, so the folder exists when window is built over its path and is
    // removed only after window is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;

    // A null undoCount leaves the setting absent; any other string, even an empty one, is stored
    // as UndoCount before frmMain is built.
    explicit Window(const QString &undoCount = QString())
    {
        if (!undoCount.isNull())
            settings.values.insert(QStringLiteral("Larkspire/Settings/UndoCount"), undoCount);
        window = std::make_unique<frmMain>(platform, dir.path() + QStringLiteral("/larkspire"));
    }
    // Both helpers look in the same larkspire folder the window was given.
    QString previewFile() const { return previewFileIn(dir.path() + QStringLiteral("/larkspire")); }
    QByteArray previewBytes() const { return settledPreviewBytes(*window, previewFile()); }
};

// Lists each item as its text, a tab and its shortcut, with "-" for a separator; an item with no
// shortcut ends in a bare tab, as in "Save &As\t".
QStringList captions(const QList<QAction *> &items)
{
    QStringList out;
    for (QAction *a : items)
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + u'\t' + a->shortcut().toString());
    return out;
}

// A menu's items without its separators.
QList<QAction *> commands(const QMenu *menu)
{
    QList<QAction *> out;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            out << a;
    }
    return out;
}

} // namespace

class FrmMainTest : public QObject
{
    Q_OBJECT
private slots:
    void startUpState();
    void undoLimitFromTheSetting_data();
    void undoLimitFromTheSetting();
    void menusMatchTheDesign();
    void shortcutsReachTheMenuFromThePane();
    void typingWithAutoUpdateOffLeavesThePreview();
    void controlsScaleWithTheWindow();
    void previewFollowsThePagesFolderThroughOpenAndUndo();
    void aPageWithALongLineSaysItIsShownInPieces();
};

void FrmMainTest::startUpState()
{
    // Starts from the temporary folder, so the check below can see the window move the current
    // folder to home.
    QDir::setCurrent(QDir::tempPath());
    Window w;
    frmMain &m = *w.window;
    QCOMPARE(m.windowTitle(), QStringLiteral("Larkspire"));
    QVERIFY(!m.windowIcon().isNull());
    QCOMPARE(parts(m).txtWrite().text(), initialPage());
    QCOMPARE(parts(m).txtWrite().text().size(), 646);
    QVERIFY(parts(m).auto_update_off()->isChecked());
    QVERIFY(!parts(m).auto_update_on()->isChecked());
    QVERIFY(!parts(m).preview().autoUpdate());
    // With auto update off, the preview still gets the starting page once, through exactly one
    // navigation to the preview file.
    QCOMPARE(w.previewBytes(), initialPage().toUtf8());
    QCOMPARE(w.preview->calls.navigations, QStringList{w.previewFile()});
    QCOMPARE(QDir::currentPath(), QDir::homePath());
    QCOMPARE(parts(m).cboUndo()->view()->minimumWidth(), 110);
    QCOMPARE(parts(m).cboRedo()->view()->minimumWidth(), 110);
    QVERIFY(parts(m).history().undoStack().isEmpty());
    QVERIFY(parts(m).history().redoStack().isEmpty());

    const auto *Label1 = m.findChild<QLabel *>(QStringLiteral("Label1"));
    const auto *Label2 = m.findChild<QLabel *>(QStringLiteral("Label2"));
    const auto *hyperlink = m.findChild<QLabel *>(QStringLiteral("hyperlink"));
    const auto *Text1 = m.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QVERIFY(Label1 && Label2 && hyperlink && Text1);

    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    // After show, the undo and redo buttons, their lists and the undo limit box stay hidden, while
    // the labels, buttons and source pane show.
    for (QWidget *hidden : std::initializer_list<QWidget *>{parts(m).cmdUndo(), parts(m).cmdRedo(),
                                                            parts(m).cboUndo(), parts(m).cboRedo(),
                                                            parts(m).txtUndoLimit()})
        QVERIFY(!hidden->isVisible());
    for (const QWidget *shown : std::initializer_list<const QWidget *>{
             Label1, Label2, parts(m).clear_html(), parts(m).Insert_HTML(), hyperlink,
             parts(m).update(), Text1, &parts(m).txtWrite().widget()})
        QVERIFY(shown->isVisible());
    QCOMPARE(Label1->text(), QStringLiteral("Source Code"));
    QCOMPARE(parts(m).update()->text(), QStringLiteral("UPDATE!"));
    QCOMPARE(Text1->text(), QStringLiteral("Auto Update:"));
    QVERIFY(hyperlink->text().contains(QStringLiteral("https://larkspire.example.org/")));
    QVERIFY(hyperlink->openExternalLinks());
    QCOMPARE(parts(m).cmdUndo()->toolTip(), QStringLiteral("Undo"));
    QCOMPARE(parts(m).cmdRedo()->toolTip(), QStringLiteral("Redo"));
}

void FrmMainTest::undoLimitFromTheSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("limit");
    // The null QString makes Window store no setting, which gives the default of 100.
    QTest::newRow("absent") << QString() << "100" << 100;
    QTest::newRow("250 stored") << "250"
                                << "250" << 250;
    // Text that is not a whole number is still shown as stored, but the history falls back to 100.
    QTest::newRow("not a whole number") << "many"
                                        << "many" << 100;
}

void FrmMainTest::undoLimitFromTheSetting()
{
    QFETCH(QString, stored);
    Window w(stored);
    QTEST(parts(*w.window).txtUndoLimit()->text(), "text");
    QTEST(parts(*w.window).history().undoLimit(), "limit");
}

void FrmMainTest::menusMatchTheDesign()
{
    Window w;
    frmMain &m = *w.window;
    QStringList titles;
    QList<QMenu *> menus;
    // Each menu bar action carries its menu, so menus[i] lines up with titles[i].
    for (QAction *a : m.menuBar()->actions()) {
        titles << a->text();
        menus << a->menu();
    }
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Special", "H&elp"}));
    QCOMPARE(captions(menus[0]->actions()),
             QStringList({"&New\tCtrl+N", "&Open\tCtrl+O", "&Save\tCtrl+S", "Save &As\t", "-",
                          "P&rint\tCtrl+P", "-", "E&xit\t"}));
    // Indent and Outdent carry their keys in their text after a tab and set no shortcut, so
    // captions adds a second, empty field.
    QCOMPARE(captions(menus[1]->actions()), QStringList({"U&ndo\tCtrl+Z",
                                                         "R&edo\tCtrl+Y",
                                                         "-",
                                                         "C&ut\tCtrl+X",
                                                         "C&opy\tCtrl+C",
                                                         "P&aste\tCtrl+V",
                                                         "-",
                                                         "Find\tCtrl+F",
                                                         "Find Next\tF3",
                                                         "Replace\tCtrl+H",
                                                         "-",
                                                         "Select All\tCtrl+A",
                                                         "-",
                                                         "Toggle &Comment\tCtrl+/",
                                                         "&Indent\tTab\t",
                                                         "Ou&tdent\tShift+Tab\t",
                                                         "-",
                                                         "&Move Line Up\tAlt+Up",
                                                         "Move Line Do&wn\tAlt+Down",
                                                         "Du&plicate Line\tCtrl+Shift+D",
                                                         "Wrap in Ta&g...\tCtrl+Shift+W",
                                                         "-",
                                                         "E&xpand Selection\tAlt+Shift+Right",
                                                         "S&hrink Selection\tAlt+Shift+Left",
                                                         "-",
                                                         "Go to &Line...\tCtrl+G",
                                                         "-",
                                                         "Next P&roblem\tF8",
                                                         "Pre&vious Problem\tShift+F8",
                                                         "Pro&blems...\t"}));
    QCOMPARE(captions(menus[2]->actions()),
             QStringList({"&Font\t", "&Colour\t", "&End Tags and Completion\t"}));
    // The Colour item is the second in Special and opens a submenu.
    QMenu *colour = menus[2]->actions().at(1)->menu();
    QVERIFY(colour);
    QCOMPARE(captions(colour->actions()), QStringList({"&Foreground\t", "&Background\t"}));
    QCOMPARE(captions(menus[3]->actions()), QStringList({"&About\t"}));
    // The source pane's context menu offers the Edit menu's editing commands.
    QCOMPARE(captions(parts(m).txtWrite().widget().actions()),
             QStringList({"U&ndo\tCtrl+Z", "R&edo\tCtrl+Y", "-", "C&ut\tCtrl+X", "C&opy\tCtrl+C",
                          "P&aste\tCtrl+V", "-", "Select All\tCtrl+A"}));

    // Each named action is the item its menu shows.
    const frmMain::Actions &a = parts(m).actions();
    // Separators are left out, so each list names the commands in menu order; the three problem
    // actions are found by object name.
    QCOMPARE(commands(menus[0]),
             QList<QAction *>({a.newPage, a.open, a.save, a.saveAs, a.print, a.exit}));
    QCOMPARE(
        commands(menus[1]),
        QList<QAction *>({a.undo, a.redo, a.cut, a.copy, a.paste, a.find, a.findNext, a.replace,
                          a.selectAll, a.toggleComment, a.indent, a.outdent, a.moveLineUp,
                          a.moveLineDown, a.duplicateLine, a.wrapInTag, a.expandSelection,
                          a.shrinkSelection, a.goToLine, control<QAction>(&m, "nextProblem"),
                          control<QAction>(&m, "previousProblem"),
                          control<QAction>(&m, "problemList")}));
    QCOMPARE(commands(menus[2]).first(), a.font);
    QCOMPARE(commands(menus[2]).last(), a.typingHelp);
    QCOMPARE(commands(colour), QList<QAction *>({a.foreground, a.background}));
    QCOMPARE(commands(menus[3]), QList<QAction *>({a.about}));

    // The Colour submenu's own item runs no command.
    colour->menuAction()->trigger();
    QVERIFY(w.dialogs.asked.isEmpty());
}

void FrmMainTest::shortcutsReachTheMenuFromThePane()
{
    Window w;
    frmMain &m = *w.window;
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    // The pane takes focus, so the keys below reach it first.
    SourceEdit &pane = parts(m).txtWrite().widget();
    pane.setFocus();
    parts(m).txtWrite().setSelStart(0);
    parts(m).txtWrite().setSelLength(6);
    const frmMain::Actions &a = parts(m).actions();
    const std::pair<QAction *, QKeySequence> keys[] = {
        {a.undo, QKeySequence(Qt::ControlModifier | Qt::Key_Z)},
        {a.redo, QKeySequence(Qt::ControlModifier | Qt::Key_Y)},
        {a.cut, QKeySequence(Qt::ControlModifier | Qt::Key_X)},
        {a.copy, QKeySequence(Qt::ControlModifier | Qt::Key_C)},
        {a.paste, QKeySequence(Qt::ControlModifier | Qt::Key_V)},
        {a.paste, QKeySequence(Qt::ShiftModifier | Qt::Key_Insert)},
        {a.selectAll, QKeySequence(Qt::ControlModifier | Qt::Key_A)},
    };
    for (const auto &[action, key] : keys) {
        // A fresh spy for each key makes each count cover only that key; paste appears twice, once
        // for Ctrl+V and once for Shift+Insert.
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(&pane, key);
        QCOMPARE(triggered.size(), 1);
    }
    // Each key ran its command once and the pane's own handling never acted: Ctrl+X cut
    // "<HTML>", Ctrl+C without a selection emptied the clipboard, so both pastes put nothing.
    QCOMPARE(parts(m).txtWrite().text(), initialPage().mid(6));
    QCOMPARE(w.messages.texts(), QStringList{"You have not selected any text."});
    // Ctrl+A, sent last, left the whole text selected.
    QCOMPARE(parts(m).txtWrite().selLength(), parts(m).txtWrite().text().size());
}

void FrmMainTest::typingWithAutoUpdateOffLeavesThePreview()
{
    Window w;
    frmMain &m = *w.window;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    parts(m).txtWrite().setSelStart(0);
    // setSelStart(0) puts the typing at the very start, before the starting page.
    QTest::keyClicks(&parts(m).txtWrite().widget(), QStringLiteral("<!-- -->"));
    // With auto update off, the typing changes neither the preview file nor the number of
    // navigations.
    QCOMPARE(w.previewBytes(), initialPage().toUtf8());
    QCOMPARE(w.preview->calls.navigations.size(), 1);

    parts(m).auto_update_on()->click();
    QCOMPARE(w.preview->calls.navigations.size(), 1); // switching on refreshes nothing
    QTest::keyClicks(&parts(m).txtWrite().widget(), QStringLiteral("ab"));
    QCOMPARE(w.previewBytes(), ("<!-- -->ab" + initialPage()).toUtf8());
    // Each of the two keystrokes refreshes once, so 1 + 2 = 3 navigations.
    QCOMPARE(w.preview->calls.navigations.size(), 3);

    parts(m).auto_update_off()->click();
    parts(m).update()->click();
    QCOMPARE(w.previewBytes(), ("<!-- -->ab" + initialPage()).toUtf8());
    // UPDATE! refreshes even with auto update off, which adds the fourth navigation.
    QCOMPARE(w.preview->calls.navigations.size(), 4);
}

void FrmMainTest::controlsScaleWithTheWindow()
{
    Window w;
    frmMain &m = *w.window;
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QWidget *central = m.centralWidget();
    // Gives a widget's geometry as fractions of the central widget's size, so before and after can
    // be compared across a resize.
    auto relative = [central](QWidget *c) {
        const QRect g = c->geometry();
        return QRectF(double(g.x()) / central->width(), double(g.y()) / central->height(),
                      double(g.width()) / central->width(), double(g.height()) / central->height());
    };
    const QRectF paneBefore = relative(&parts(m).txtWrite().widget());
    const QRectF buttonBefore = relative(parts(m).update());
    const QFont fontBefore = parts(m).update()->font();
    // Doubles the width and makes the height 1.5 times as tall.
    m.resize(m.width() * 2, m.height() * 3 / 2);
    // Waits until the new size has reached the central widget, which is then wider than 1000
    // pixels.
    QTRY_VERIFY(central->width() > 1000);
    for (const auto &[before, widget] :
         {std::pair{paneBefore, static_cast<QWidget *>(&parts(m).txtWrite().widget())},
          std::pair{buttonBefore, static_cast<QWidget *>(parts(m).update())}}) {
        const QRectF after = relative(widget);
        // Each edge may drift by less than 1% of the central widget, allowing for rounding to
        // whole pixels.
        QVERIFY2(qAbs(after.x() - before.x()) < 0.01 && qAbs(after.y() - before.y()) < 0.01 &&
                     qAbs(after.width() - before.width()) < 0.01 &&
                     qAbs(after.height() - before.height()) < 0.01,
                 qPrintable(widget->objectName()));
    }
    // The controls grow, but the button's font keeps its size.
    QCOMPARE(parts(m).update()->font(), fontBefore);
}

void FrmMainTest::previewFollowsThePagesFolderThroughOpenAndUndo()
{
    Window w;
    const QString folder = w.dir.path() + QStringLiteral("/site");
    QVERIFY(QDir().mkpath(folder));
    QFile page(folder + QStringLiteral("/index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The CR LF ending lets the check below confirm the preview carries the file's bytes
    // unchanged.
    page.write("<p>page</p>\r\n");
    page.close();

    // With auto update on, opening the page refreshes the preview.
    parts(*w.window).auto_update_on()->click();
    w.messages.answers << MessageBoxes::Answer::No;
    // The fakes hand out queued answers and paths in order, so both must be in place before Open
    // runs.
    w.dialogs.paths << page.fileName();
    parts(*w.window).actions().open->trigger(); // File > Open
    QCOMPARE(w.previewBytes(), QByteArray("<p>page</p>\r\n"));
    // The refresh names the opened file as its page file.
    QCOMPARE(w.preview->calls.pageFile, page.fileName());

    // Undo brings back the page without a file, and its refresh resolves as such.
    parts(*w.window).actions().undo->trigger();
    QVERIFY(parts(*w.window).page().fileName().isEmpty());
    QVERIFY(w.previewBytes() != QByteArray("<p>page</p>\r\n"));
    QCOMPARE(w.preview->calls.pageFile, QString());
}

void FrmMainTest::aPageWithALongLineSaysItIsShownInPieces()
{
    Window w;
    w.window->show();
    // The notice frame is found by object name and starts hidden.
    const auto *notice = w.window->findChild<QFrame *>(QStringLiteral("paneNotice"));
    QVERIFY(notice && notice->isHidden());
    const QString path = w.dir.filePath(QStringLiteral("minified.html"));
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    // Each copy is 21 characters, so the line is 21,000 characters, past the 10,000 limit the
    // notice names.
    const QByteArray line = QByteArray("<p class=\"a\">text</p>").repeated(1000);
    page.write(line + "\r\n");
    page.close();

    w.messages.answers << MessageBoxes::Answer::No;
    w.dialogs.paths << path;
    parts(*w.window).actions().open->trigger();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->findChild<QLabel *>()->text(),
             QStringLiteral("Lines longer than 10,000 characters are shown in pieces, so that "
                            "typing stays fast. The file keeps each line whole."));
    // Saved, the line is as it was.
    w.messages.answers << MessageBoxes::Answer::Ok;
    parts(*w.window).actions().save->trigger();
    QVERIFY(page.open(QIODevice::ReadOnly));
    // The bytes read back match, CR LF included, even though the pane showed the line in pieces.
    QCOMPARE(page.readAll(), line + "\r\n");
    page.close();

    // A page of short lines has nothing to say.
    w.messages.answers << MessageBoxes::Answer::No;
    parts(*w.window).actions().newPage->trigger();
    QVERIFY(notice->isHidden());
}

// QTEST_MAIN makes a full application object, because these tests show real widgets.
QTEST_MAIN(FrmMainTest)
#include "tst_frmmain.moc"
