// The markup commands as a user meets them: keys pressed in the real source pane reach the
// commands, each change is one Ctrl+Z, and the page keeps its CR LF line ends.
#include "EditingWindow.h"
#include "WindowParts.h"
#include "history/EditHistory.h"

#include <QScrollBar>
#include <QTest>

class MarkupWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void keysReachTheCommands();
    void goToLineBringsTheLineIntoView();
};

// Drives one CR LF page through the key bindings in order, each check starting from the text the
// previous key left.
void MarkupWindowTest::keysReachTheCommands()
{
    const QString page = QStringLiteral("<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>");
    EditingWindow w(page);
    PlainTextPane &pane = parts(w.main).txtWrite();
    SourceEdit &edit = w.edit();
    // The selection is set on the pane directly, while keys go to the SourceEdit widget, as a
    // user's typing would.
    const auto select = [&](qsizetype start, qsizetype length) {
        pane.setSelStart(start);
        pane.setSelLength(length);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&edit, k, mods);
    };

    select(6, 17); // "<li>a</li>\r\n<li>b"
    key(Qt::Key_Tab);
    QCOMPARE(pane.text(), QStringLiteral("<ul>\r\n\t<li>a</li>\r\n\t<li>b</li>\r\n</ul>"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(pane.text(), page);
    // Alt+Up lifts both lines above <ul>, and the selection stays on the same text.
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(pane.text(), QStringLiteral("<li>a</li>\r\n<li>b</li>\r\n<ul>\r\n</ul>"));
    QCOMPARE(pane.selText(), QStringLiteral("<li>a</li>\r\n<li>b"));
    key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(pane.text(), page);
    key(Qt::Key_Slash, Qt::ControlModifier);
    QCOMPARE(pane.text(), QStringLiteral("<ul>\r\n<!-- <li>a</li>\r\n<li>b</li> -->\r\n</ul>"));
    key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pane.text(), QStringLiteral("<ul>\r\n<!-- <li>a</li>\r\n<li>b</li> -->\r\n"
                                         "<!-- <li>a</li>\r\n<li>b</li> -->\r\n</ul>"));
    // The answer is queued before the key. Selecting "<ul>" wraps it as "<ol><ul></ol>", 13
    // characters, and the first 15 add the CR LF.
    w.inputs.answers << QStringLiteral("ol");
    select(0, 4);
    key(Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pane.text().left(15), QStringLiteral("<ol><ul></ol>\r\n"));
    QCOMPARE(w.inputs.prompts.size(), 1);

    // A Tab with nothing selected still types a tab.
    select(0, 0);
    key(Qt::Key_Tab);
    QCOMPARE(pane.text().left(6), QStringLiteral("\t<ol><"));

    // Each command was one step of Undo, and the typed tab one more.
    QCOMPARE(parts(w.main).history().undoStack().size(), 8);
    // Eight Ctrl+Z presses through the widget undo the seven commands and the typed tab, back to
    // the starting page.
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pane.text(), page);
    // No message box may have appeared anywhere in the run.
    QVERIFY(w.messages.shown.isEmpty());
}

void MarkupWindowTest::goToLineBringsTheLineIntoView()
{
    QString page;
    for (int i = 1; i <= 400; ++i)
        page += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    EditingWindow w(page);
    SourceEdit &edit = w.edit();
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    w.inputs.answers << QStringLiteral("300:4");
    QTest::keyClick(&edit, Qt::Key_G, Qt::ControlModifier);
    PlainTextPane &pane = parts(w.main).txtWrite();
    // Column 4 is the position after the three characters of "<p>", hence the line's start plus 3.
    QCOMPARE(pane.selStart(), page.indexOf(QStringLiteral("<p>line 300<")) + 3);
    // The caret's rectangle must lie inside the viewport, which shows the view scrolled to it, and
    // focus must be back in the edit after the box.
    QVERIFY(edit.viewport()->rect().contains(edit.cursorRect().center()));
    QVERIFY(edit.hasFocus());
}

QTEST_MAIN(MarkupWindowTest)
#include "tst_markup_window.moc"
