/*
 * Drives the history's on-screen controls in a full frmMain window: the undo and redo buttons,
 * their drop-down lists and tool tips, the undo limit box, the Edit menu actions and the Ctrl+Z
 * and Ctrl+Y keys. Records are pushed straight onto the history or made by typing into the edit
 * pane, and each check then reads the pane text and the controls. Tests call a list's DropDown
 * handler before reading or choosing its entries, and the Click handler then applies as many
 * commands as the chosen entry's position calls for. A random key session with a fixed seed checks
 * that undoing every record restores the starting text and that redoing all of them restores the
 * last.
 */
#include "EditingWindow.h"
#include "Records.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "history/EditHistory.h"
#include "history/HistoryControls.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

struct Window : EditingWindow
{
    using EditingWindow::EditingWindow;
    // Reads a combo box's item texts in list order, for comparing the Undo and Redo lists.
    QStringList entries(QComboBox *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
};

} // namespace

class HistoryControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void controlsFollowTheStacks();
    void listEntryRunsUndoSeveralTimes();
    void ctrlZAndCtrlYUndoAndRedoTyping();
    void randomKeysUndoToTheStart();
};

void HistoryControlsTest::controlsFollowTheStacks()
{
    Window w(QStringLiteral("ab"));
    frmMain &m = w.main;
    // Kinds 0 then 2, oldest first.
    parts(m).history().PushUndo(record(QStringLiteral("a"), QString(), 0, EditKind::AddText));
    // Replace at 1: undoing it puts "x" where "b" is, so "ab" becomes "ax".
    parts(m).history().PushUndo(
        record(QStringLiteral("b"), QStringLiteral("x"), 1, EditKind::ReplaceText));
    // The list shows newest first, so the Replace Text record heads the Undo list.
    parts(m).historyControls().cboUndo_DropDown();
    QCOMPARE(w.entries(parts(m).cboUndo()), QStringList({"Undo Replace Text", "Undo Add Text"}));
    // The limit box shows 100 when no limit has been set.
    QCOMPARE(parts(m).txtUndoLimit()->text(), QStringLiteral("100"));

    parts(m).cmdUndo()->click(); // Undo through the hidden button
    QCOMPARE(parts(m).txtWrite().text(), QStringLiteral("ax"));
    // After the Undo, each tool tip names the record its button would apply next: Add Text on top
    // of the undo stack, Replace Text on the redo stack.
    QCOMPARE(parts(m).cmdUndo()->toolTip(), QStringLiteral("Undo Add Text (Ctrl+Z)"));
    QCOMPARE(parts(m).cboUndo()->toolTip(), parts(m).cmdUndo()->toolTip());
    QCOMPARE(parts(m).cmdRedo()->toolTip(), QStringLiteral("Redo Replace Text (Ctrl+Y)"));
    QVERIFY(parts(m).cmdRedo()->isEnabled() && parts(m).cboRedo()->isEnabled());

    parts(m).actions().redo->trigger(); // Edit > Redo
    QCOMPARE(parts(m).txtWrite().text(), QStringLiteral("ab"));
    // The last record left colRedo: disabled, tool tips kept.
    QVERIFY(!parts(m).cmdRedo()->isEnabled() && !parts(m).cboRedo()->isEnabled());
    // The redo tool tip keeps the last kind shown even though Redo is now disabled.
    QCOMPARE(parts(m).cmdRedo()->toolTip(), QStringLiteral("Redo Replace Text (Ctrl+Y)"));
    QCOMPARE(parts(m).cmdUndo()->toolTip(), QStringLiteral("Undo Replace Text (Ctrl+Z)"));
    parts(m).historyControls().cboRedo_DropDown();
    QVERIFY(w.entries(parts(m).cboRedo()).isEmpty());

    // A kind outside 0 to 4 has an empty name.
    parts(m).history().PushUndo(record(QString(), QString(), 0, EditKind(9)));
    // The refresh rebuilds the tool tip from the top record, and the empty name leaves two spaces.
    parts(m).historyControls().RefreshHistoryControls();
    QCOMPARE(parts(m).cmdUndo()->toolTip(), QStringLiteral("Undo  (Ctrl+Z)"));
}

void HistoryControlsTest::listEntryRunsUndoSeveralTimes()
{
    Window w{QString()};
    frmMain &m = w.main;
    // Four pastes at the end of the text, each marked as Paste Text, make four records that do not
    // merge.
    for (const char *piece : {"1", "2", "3", "4"}) {
        parts(m).txtWrite().setSelStart(parts(m).txtWrite().text().size());
        parts(m).txtWrite().markNextEdit(EditKind::PasteText);
        parts(m).txtWrite().setSelText(QString::fromLatin1(piece));
    }
    QCOMPARE(parts(m).history().undoStack().size(), 4);
    parts(m).historyControls().cboUndo_DropDown();
    // Entry 2 is three records down, so the Click handler runs Undo three times and "1234" becomes
    // "1".
    parts(m).cboUndo()->setCurrentIndex(2); // the third entry
    parts(m).historyControls().cboUndo_Click();
    QCOMPARE(parts(m).txtWrite().text(), QStringLiteral("1"));
    parts(m).historyControls().cboRedo_DropDown();
    // Entry 0 runs one Redo, which brings back "2".
    parts(m).cboRedo()->setCurrentIndex(0); // the first entry: one Redo
    parts(m).historyControls().cboRedo_Click();
    QCOMPARE(parts(m).txtWrite().text(), QStringLiteral("12"));
}

void HistoryControlsTest::ctrlZAndCtrlYUndoAndRedoTyping()
{
    Window w(QStringLiteral("<p></p>"));
    parts(w.main).txtWrite().setSelStart(3);
    QTest::keyClicks(&w.edit(), QStringLiteral("hello"));
    // Return inserts CR LF; the checks below show "hello", the line break and "world" as three
    // separate records.
    QTest::keyClick(&w.edit(), Qt::Key_Return);
    QTest::keyClicks(&w.edit(), QStringLiteral("world"));
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>hello\r\nworld</p>"));
    // The first Ctrl+Z takes all of "world" at once; the next two take the line break, then
    // "hello".
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>hello\r\n</p>"));
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p></p>"));
    // One Ctrl+Y redoes one record, so only "hello" comes back.
    QTest::keyClick(&w.edit(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>hello</p>"));
    // File > New answered No is one record too.
    w.messages.answers = {MessageBoxes::Answer::No};
    parts(w.main).actions().newPage->trigger();
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>hello</p>"));
}

void HistoryControlsTest::randomKeysUndoToTheStart()
{
    const QString first = QStringLiteral("<html>\r\n<body>\r\ntext\r\n</body>\r\n</html>");
    Window w(first);
    // A limit far above anything 400 steps can record, so no record is dropped.
    parts(w.main).history().setUndoLimit(1000000);
    // A fixed seed gives the same key sequence on every run.
    QRandomGenerator rng(777);
    const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                             Qt::Key_Down, Qt::Key_Home,  Qt::Key_End};
    for (int step = 0; step < 400; ++step) {
        switch (rng.bounded(9)) {
        case 0:
            QTest::keyClicks(&w.edit(), QStringLiteral("ab"));
            break;
        case 1:
            QTest::keyClick(&w.edit(), Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(&w.edit(), Qt::Key_Backspace);
            break;
        case 3:
            QTest::keyClick(&w.edit(), Qt::Key_Delete);
            break;
        case 4:
            QTest::keyClick(&w.edit(), moves[rng.bounded(6)]);
            break;
        case 5:
            QTest::keyClick(&w.edit(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(&w.edit(), Qt::Key_X, Qt::ControlModifier); // Cut
            break;
        case 6:
            QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
            break;
        case 7:
            QTest::keyClick(&w.edit(), Qt::Key_Left, Qt::ShiftModifier);
            // Shift+Left and then a letter types over the one selected character.
            QTest::keyClicks(&w.edit(), QStringLiteral("q")); // typing over a selection
            break;
        default:
            QTest::keyClick(&w.edit(), Qt::Key_Return, Qt::ShiftModifier);
            break;
        }
    }
    const QString last = parts(w.main).txtWrite().text();
    // Undo until the stack is empty must restore the first text, and Redo until the redo stack is
    // empty must restore the last.
    while (!parts(w.main).history().undoStack().isEmpty())
        QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), first);
    while (!parts(w.main).history().redoStack().isEmpty())
        QTest::keyClick(&w.edit(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(parts(w.main).txtWrite().text(), last);
}

// With widgets linked in, QTEST_MAIN creates the QApplication that the window needs.
QTEST_MAIN(HistoryControlsTest)
#include "tst_history_controls.moc"
