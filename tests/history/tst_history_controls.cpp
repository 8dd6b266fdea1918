#include "EditingWindow.h"
#include "Records.h"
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
    m.history().PushUndo(record(QStringLiteral("a"), QString(), 0, EditKind::AddText));
    m.history().PushUndo(record(QStringLiteral("b"), QStringLiteral("x"), 1, EditKind::ReplaceText));
    m.historyControls().cboUndo_DropDown();
    QCOMPARE(w.entries(m.cboUndo), QStringList({"Undo Replace Text", "Undo Add Text"}));
    QCOMPARE(m.txtUndoLimit->text(), QStringLiteral("100"));

    m.cmdUndo->click(); // Undo through the hidden button
    QCOMPARE(m.txtWrite().text(), QStringLiteral("ax"));
    QCOMPARE(m.cmdUndo->toolTip(), QStringLiteral("Undo Add Text (Ctrl+Z)"));
    QCOMPARE(m.cboUndo->toolTip(), m.cmdUndo->toolTip());
    QCOMPARE(m.cmdRedo->toolTip(), QStringLiteral("Redo Replace Text (Ctrl+Y)"));
    QVERIFY(m.cmdRedo->isEnabled() && m.cboRedo->isEnabled());

    m.actions().redo->trigger(); // Edit > Redo
    QCOMPARE(m.txtWrite().text(), QStringLiteral("ab"));
    // The last record left colRedo: disabled, tool tips kept.
    QVERIFY(!m.cmdRedo->isEnabled() && !m.cboRedo->isEnabled());
    QCOMPARE(m.cmdRedo->toolTip(), QStringLiteral("Redo Replace Text (Ctrl+Y)"));
    QCOMPARE(m.cmdUndo->toolTip(), QStringLiteral("Undo Replace Text (Ctrl+Z)"));
    m.historyControls().cboRedo_DropDown();
    QVERIFY(w.entries(m.cboRedo).isEmpty());

    // A kind outside 0 to 4 has an empty name.
    m.history().PushUndo(record(QString(), QString(), 0, EditKind(9)));
    m.historyControls().RefreshHistoryControls();
    QCOMPARE(m.cmdUndo->toolTip(), QStringLiteral("Undo  (Ctrl+Z)"));
}

void HistoryControlsTest::listEntryRunsUndoSeveralTimes()
{
    Window w{QString()};
    frmMain &m = w.main;
    for (const char *piece : {"1", "2", "3", "4"}) {
        m.txtWrite().setSelStart(m.txtWrite().text().size());
        m.txtWrite().markNextEdit(EditKind::PasteText);
        m.txtWrite().setSelText(QString::fromLatin1(piece));
    }
    QCOMPARE(m.history().undoStack().size(), 4);
    m.historyControls().cboUndo_DropDown();
    m.cboUndo->setCurrentIndex(2); // the third entry
    m.historyControls().cboUndo_Click();
    QCOMPARE(m.txtWrite().text(), QStringLiteral("1"));
    m.historyControls().cboRedo_DropDown();
    m.cboRedo->setCurrentIndex(0); // the first entry: one Redo
    m.historyControls().cboRedo_Click();
    QCOMPARE(m.txtWrite().text(), QStringLiteral("12"));
}

void HistoryControlsTest::ctrlZAndCtrlYUndoAndRedoTyping()
{
    Window w(QStringLiteral("<p></p>"));
    w.main.txtWrite().setSelStart(3);
    QTest::keyClicks(&w.edit(), QStringLiteral("hello"));
    QTest::keyClick(&w.edit(), Qt::Key_Return);
    QTest::keyClicks(&w.edit(), QStringLiteral("world"));
    QCOMPARE(w.main.txtWrite().text(), QStringLiteral("<p>hello\r\nworld</p>"));
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), QStringLiteral("<p>hello\r\n</p>"));
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), QStringLiteral("<p></p>"));
    QTest::keyClick(&w.edit(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), QStringLiteral("<p>hello</p>"));
    // File > New answered No is one record too.
    w.messages.answers = {MessageBoxes::Answer::No};
    w.main.actions().newPage->trigger();
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), QStringLiteral("<p>hello</p>"));
}

void HistoryControlsTest::randomKeysUndoToTheStart()
{
    const QString first = QStringLiteral("<html>\r\n<body>\r\ntext\r\n</body>\r\n</html>");
    Window w(first);
    w.main.history().setUndoLimit(1000000);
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
            QTest::keyClicks(&w.edit(), QStringLiteral("q")); // typing over a selection
            break;
        default:
            QTest::keyClick(&w.edit(), Qt::Key_Return, Qt::ShiftModifier);
            break;
        }
    }
    const QString last = w.main.txtWrite().text();
    while (!w.main.history().undoStack().isEmpty())
        QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), first);
    while (!w.main.history().redoStack().isEmpty())
        QTest::keyClick(&w.edit(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.main.txtWrite().text(), last);
}

QTEST_MAIN(HistoryControlsTest)
#include "tst_history_controls.moc"
