/*
 * Drives EditHistory and EditRecorder through a BufferPane and Page, checking stack contents, the
 * undo limit, kind names, signal and focus side effects, and that Undo and Redo apply records
 * exactly. Records are either pushed by hand with record() or made by the recorder from edits done
 * through the Recorded helper, which sends one character per setSelText call so that typing runs
 * can merge. Undo moves the top record to the redo stack and Redo moves it back, and one test
 * checks that the same object travels. Random sessions with fixed seeds check that undoing every
 * record restores the first text and that redoing every record restores the last.
 */
#include "FakeBrowserView.h"
#include "FakeClipboard.h"
#include "FakeMessageBoxes.h"
#include "Records.h"
#include "clipboard/ClipboardCommands.h"
#include "history/EditHistory.h"
#include "history/EditRecorder.h"
#include "preview/LivePreview.h"
#include "preview/PreviewFile.h"
#include "BufferPane.h"
#include "text/Page.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the sAddText of each record, oldest first, with spaces; the limit rows name records by
// that text.
QString names(const UndoStack &stack)
{
    QStringList out;
    for (const auto &r : stack)
        out << r->sAddText;
    return out.join(u' ');
}

// A pane with a recorder: what the user and the commands do becomes records.
struct Recorded
{
    BufferPane pane;
    Page page;
    EditHistory history{page};
    EditRecorder recorder{pane, history};

    // The recorder is off while the starting text goes in, so the undo stack starts empty and Undo
    // can never go past this text.
    explicit Recorded(const QString &text)
    {
        recorder.setEnabled(false);
        pane.setText(text);
        recorder.setEnabled(true);
    }
    void type(const QString &chars)
    {
        // One setSelText per character, as keys would arrive, so that what is tested is the
        // recorder's merging of a typing run.
        for (QChar c : chars)
            pane.setSelText(QString(c));
    }
    void backspace()
    {
        // Selects the character before the caret and replaces it with nothing; callers keep
        // selStart above zero.
        pane.setSelStart(pane.selStart() - 1);
        pane.setSelLength(1);
        pane.setSelText(QString());
    }
    void del()
    {
        // Removes the character at the caret by selecting it and replacing it with nothing.
        pane.setSelLength(1);
        pane.setSelText(QString());
    }
    QString kinds() const
    {
        QStringList out;
        // Kind names of the undo stack, oldest first, joined by commas, so a test can see how its
        // edits were split into records.
        for (const auto &r : history.undoStack())
            out << EditHistory::ModifyTypeName(r->ModifyType);
        return out.join(u',');
    }
};

} // namespace

class EditHistoryTest : public QObject
{
    Q_OBJECT
private slots:
    void emptyStacks();
    void undoAndRedoOfOneRecord();
    void limitRule_data();
    void limitRule();
    void modifyTypeName_data();
    void modifyTypeName();
    void redoThenUndoWithAutoUpdate();
    void typingMerges();
    void commandsRecordTheirKind();
    void aRecordedEditEmptiesTheRedoStack();
    void randomEditsUndoAndRedoExactly();
};

void EditHistoryTest::emptyStacks()
{
    BufferPane pane;
    pane.setText(QStringLiteral("abc"));
    pane.setSelStart(1);
    pane.setSelLength(1);
    Page page;
    EditHistory history{page};
    arrangeHistory(history, 1, 0, true); // a redo applied, then both stacks emptied
    history.ClearHistory();
    // ClearHistory empties the stacks but leaves redoApplied set; the calls below show that Undo
    // or Redo on empty stacks clears it without touching text, selection, focus or recordMoved.
    QVERIFY(history.redoApplied());
    QSignalSpy moved(&history, &EditHistory::recordMoved);
    history.Undo(pane);
    history.Redo(pane);
    QCOMPARE(pane.text(), QStringLiteral("abc"));
    QCOMPARE(pane.selStart(), 1);
    QCOMPARE(pane.selLength(), 1);
    QVERIFY(!history.redoApplied());
    QCOMPARE(moved.size(), 0);
    QCOMPARE(pane.focusCount(), 0);
}

void EditHistoryTest::undoAndRedoOfOneRecord()
{
    BufferPane pane;
    pane.setText(QStringLiteral("Hello there"));
    Page page;
    EditHistory history{page};
    QList<bool> frozen;
    // Collects each replacing signal's argument; each Undo and Redo is expected to wrap its change
    // in true then false, which gives four entries.
    QObject::connect(&history, &EditHistory::replacing, [&](bool on) { frozen << on; });
    QSignalSpy moved(&history, &EditHistory::recordMoved);
    // Replace record at 6: Undo puts sDelText "world" where sAddText "there" stands, and Redo does
    // the reverse.
    const auto r =
        record(QStringLiteral("there"), QStringLiteral("world"), 6, EditKind::ReplaceText);
    history.PushUndo(r);
    history.Undo(pane);
    QCOMPARE(pane.text(), QStringLiteral("Hello world"));
    QCOMPARE(history.redoStack(), UndoStack{r}); // the same object
    QVERIFY(history.undoStack().isEmpty());
    QVERIFY(!history.redoApplied());
    // Undo leaves focus alone; only the Redo below is expected to focus the pane and set
    // redoApplied.
    QCOMPARE(pane.focusCount(), 0);
    QCOMPARE(moved.size(), 1);
    history.Redo(pane);
    QCOMPARE(pane.text(), QStringLiteral("Hello there"));
    QCOMPARE(history.undoStack(), UndoStack{r});
    QVERIFY(history.redoApplied());
    QCOMPARE(moved.size(), 2);
    QCOMPARE(pane.focusCount(), 1);
    QCOMPARE(frozen, QList<bool>({true, false, true, false}));
}

void EditHistoryTest::limitRule_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("at the limit: oldest goes") << 3 << "A B C"
                                               << "B C D";
    QTest::newRow("below the limit") << 3 << "A B"
                                     << "A B D";
    QTest::newRow("above the limit after redo: nothing goes") << 3 << "A B C E"
                                                              << "A B C E D";
    QTest::newRow("limit 1") << 1 << "A"
                             << "D";
    QTest::newRow("limit 0 keeps nothing") << 0 << ""
                                           << "";
    QTest::newRow("negative limit keeps nothing") << -5 << ""
                                                  << "";
}

void EditHistoryTest::limitRule()
{
    QFETCH(int, limit);
    QFETCH(QString, before);
    Page page;
    EditHistory history{page};
    BufferPane scratch;
    history.setUndoLimit(1000); // the stacks as they stood, whatever the limit is now
    for (const QString &name : before.split(u' ', Qt::SkipEmptyParts))
        history.PushUndo(record(name, QString(), 0, EditKind::AddText));
    // An empty record at 0, undone on an empty scratch pane, so one record sits on the redo stack
    // when D is pushed.
    history.PushUndo(record(QString(), QString(), 0, EditKind::AddText));
    history.Undo(scratch); // one record waits on the redo stack
    // The rows expect the oldest record to be dropped only when the stack holds exactly limit
    // records: A B C E under limit 3 keeps all four and grows to five, and a limit of zero or
    // below keeps nothing.
    history.setUndoLimit(limit);
    history.PushUndo(record(QStringLiteral("D"), QString(), 0, EditKind::AddText));
    QTEST(names(history.undoStack()), "after");
    QCOMPARE(history.redoStack().size(), 1); // PushUndo leaves the redo stack alone
}

void EditHistoryTest::modifyTypeName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "Add Text";
    QTest::newRow("1") << 1 << "Delete Text";
    QTest::newRow("2") << 2 << "Replace Text";
    QTest::newRow("3") << 3 << "Cut Text";
    QTest::newRow("4") << 4 << "Paste Text";
    QTest::newRow("5") << 5 << "";
    QTest::newRow("-1") << -1 << "";
}

void EditHistoryTest::modifyTypeName()
{
    QFETCH(int, kind);
    // Any int is cast to EditKind; values outside 0 to 4 give an empty name.
    QTEST(EditHistory::ModifyTypeName(EditKind(kind)), "name");
}

void EditHistoryTest::redoThenUndoWithAutoUpdate()
{
    QTemporaryDir dir;
    BufferPane pane;
    PreviewFile file(dir.filePath(QStringLiteral("p")));
    FakeBrowserView view;
    Page page;
    EditHistory history{page};
    LivePreview preview(pane, page, file, view);
    // Refreshes are wired back to the history, which is what lets a refresh empty the redo stack.
    QObject::connect(&preview, &LivePreview::refreshed, &history, &EditHistory::previewRefreshed);
    // "y" added at 1, then "x" at 0; both undone, so "x" waits under "y" on the redo stack.
    pane.setText(QStringLiteral("xayb"));
    history.PushUndo(record(QStringLiteral("y"), QString(), 1, EditKind::AddText));
    history.PushUndo(record(QStringLiteral("x"), QString(), 0, EditKind::AddText));
    // Undoing x at 0 gives "ayb" and undoing y at 1 gives "ab"; the Redo below puts y back at 1
    // and leaves x on the redo stack.
    history.Undo(pane);
    history.Undo(pane);
    QCOMPARE(pane.text(), QStringLiteral("ab"));
    // With auto update on, each change of the pane refreshes the preview, and that refresh reaches
    // previewRefreshed.
    preview.auto_update_on_Click();
    history.Redo(pane); // its own refresh leaves the redo stack alone
    QCOMPARE(pane.text(), QStringLiteral("ayb"));
    QCOMPARE(history.redoStack().size(), 1);
    QVERIFY(history.redoApplied());
    history.Undo(pane); // the refresh of the Undo's change empties the redo stack
    QCOMPARE(pane.text(), QStringLiteral("ab"));
    QVERIFY(history.redoStack().isEmpty());
    QVERIFY(!history.redoApplied());
}

void EditHistoryTest::typingMerges()
{
    Recorded r(QStringLiteral("<p></p>"));
    r.pane.setSelStart(3);
    // Three characters at 3, one after another, grow a single Add Text record to "abc".
    r.type(QStringLiteral("abc"));
    QCOMPARE(r.kinds(), QStringLiteral("Add Text"));
    QCOMPARE(r.history.undoStack().last()->sAddText, QStringLiteral("abc"));
    // Backspace at 6 removes "c", then at 5 removes "b"; the run grows backwards, so sDelText
    // reads "bc" in text order.
    r.backspace();
    r.backspace();
    QCOMPARE(r.kinds(), QStringLiteral("Add Text,Delete Text"));
    QCOMPARE(r.history.undoStack().last()->sDelText, QStringLiteral("bc"));
    // With the caret moved to 0 the run does not continue, so a new Delete Text starts, and the
    // two removals at the same place give "<p".
    r.pane.setSelStart(0);
    r.del();
    r.del();
    QCOMPARE(r.kinds(), QStringLiteral("Add Text,Delete Text,Delete Text"));
    QCOMPARE(r.history.undoStack().last()->sDelText, QStringLiteral("<p"));
    // A line break ends the run; the caret elsewhere starts a new record.
    r.type(QStringLiteral("x\r\ny"));
    r.pane.setSelStart(0);
    r.type(QStringLiteral("z"));
    // The four characters of "x\r\ny" give four records and "z" at 0 a fifth, so none of them
    // merged.
    QCOMPARE(r.kinds(), QStringLiteral("Add Text,Delete Text,Delete Text,Add Text,Add Text,Add "
                                       "Text,Add Text,Add Text"));
    // Typing over a selection is one Replace Text.
    r.pane.setSelStart(0);
    r.pane.setSelLength(2);
    r.type(QStringLiteral("q"));
    QVERIFY(r.kinds().endsWith(QStringLiteral("Replace Text")));
    // Undo all the way gives the first text back.
    while (!r.history.undoStack().isEmpty())
        r.history.Undo(r.pane);
    QCOMPARE(r.pane.text(), QStringLiteral("<p></p>"));
}

void EditHistoryTest::commandsRecordTheirKind()
{
    Recorded r(QStringLiteral("one two"));
    FakeClipboard clipboard;
    FakeMessageBoxes messages;
    ClipboardCommands menu(r.pane, clipboard, messages);
    r.pane.setSelStart(0);
    r.pane.setSelLength(4);
    // The Cut of "one " and the two pastes make three records; the two pastes stay separate.
    menu.Cut();
    menu.Paste();
    menu.Paste();
    // markNextEdit tags the coming setText so that the recorder files the whole-text change as
    // Replace Text.
    r.pane.markNextEdit(EditKind::ReplaceText);
    r.pane.setText(QStringLiteral("new page"));
    QCOMPARE(r.kinds(), QStringLiteral("Cut Text,Paste Text,Paste Text,Replace Text"));
    for (int i = 0; i < 4; ++i)
        r.history.Undo(r.pane);
    QCOMPARE(r.pane.text(), QStringLiteral("one two"));
    // Undo's own changes are not recorded.
    QVERIFY(r.history.undoStack().isEmpty());
    QCOMPARE(r.history.redoStack().size(), 4);
}

void EditHistoryTest::aRecordedEditEmptiesTheRedoStack()
{
    Recorded r(QStringLiteral("abc"));
    r.pane.setSelStart(3);
    r.type(QStringLiteral("d"));
    r.history.Undo(r.pane);
    QCOMPARE(r.history.redoStack().size(), 1);
    // Typing at 0 is a recorded edit and clears the redo stack; redoing the waiting "d" at 3 would
    // have given "Xabdc".
    r.pane.setSelStart(0);
    r.type(QStringLiteral("X"));
    QVERIFY(r.history.redoStack().isEmpty());
    r.history.Redo(r.pane); // nothing left that would no longer fit
    QCOMPARE(r.pane.text(), QStringLiteral("Xabc"));
}

void EditHistoryTest::randomEditsUndoAndRedoExactly()
{
    // A fixed seed runs the same 40 sessions every time, so a failure repeats.
    QRandomGenerator rng(4242);
    for (int round = 0; round < 40; ++round) {
        Recorded r(QStringLiteral("<html>\r\n<body>text</body>\r\n</html>"));
        // A limit far above what 60 steps can record, so no record is dropped and undoing every
        // record must reach the first text.
        r.history.setUndoLimit(100000);
        FakeClipboard clipboard;
        FakeMessageBoxes messages;
        ClipboardCommands menu(r.pane, clipboard, messages);
        const QString first = r.pane.text();
        for (int step = 0; step < 60; ++step) {
            const int len = int(r.pane.text().size());
            // The caret goes anywhere from 0 to the end, inclusive.
            r.pane.setSelStart(rng.bounded(len + 1));
            switch (rng.bounded(8)) {
            case 0:
                r.type(QStringLiteral("ab"));
                break;
            case 1:
                r.type(QStringLiteral("\r\n"));
                break;
            case 2:
                // Backspace needs a character before the caret.
                if (r.pane.selStart() > 0)
                    r.backspace();
                break;
            case 3:
                // Delete needs a character at the caret; len is the length before this step.
                if (r.pane.selStart() < len)
                    r.del();
                break;
            case 4:
                // Zero to four characters are selected before the cut.
                r.pane.setSelLength(rng.bounded(5));
                menu.Cut();
                break;
            case 5:
                menu.Paste();
                break;
            case 6:
                r.pane.setSelLength(rng.bounded(4));
                r.pane.markNextEdit(EditKind::ReplaceText);
                r.pane.setSelText(QStringLiteral("<b>"));
                break;
            default:
                // Whole-page replacement: odd steps empty the page and even steps set two lines.
                r.pane.markNextEdit(EditKind::ReplaceText);
                r.pane.setText(step % 2 ? QString() : QStringLiteral("whole\r\npage"));
                break;
            }
        }
        const QString last = r.pane.text();
        // Undo until the undo stack is empty, then Redo until the redo stack is empty; each
        // direction must replay exactly.
        while (!r.history.undoStack().isEmpty())
            r.history.Undo(r.pane);
        QCOMPARE(r.pane.text(), first);
        while (!r.history.redoStack().isEmpty())
            r.history.Redo(r.pane);
        QCOMPARE(r.pane.text(), last);
    }
}

// Runs the test class without creating a GUI application.
QTEST_GUILESS_MAIN(EditHistoryTest)
#include "tst_edit_history.moc"
