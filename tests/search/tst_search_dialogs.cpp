/*
 * Drives the Find and Find & Replace dialogs of the main window with real key presses and mouse
 * clicks and checks the effect on the editing pane. Each test builds a Window, which fills the
 * pane with text and shows and activates the main window, then opens a dialog through one of the
 * main window's actions. openAndWait holds off until that dialog is the active window before
 * anything is typed into it. Message boxes are recorded by the window's messages object, so "Not
 * found!" and the save question can be checked and answered without a real box.
 */
#include "TestWindow.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Window : TestWindow
{
    explicit Window(const QString &text)
    {
        parts(main).txtWrite().setText(text);
        main.show();
        main.activateWindow();
    }
    PlainTextPane &pane() { return parts(main).txtWrite(); }
};

SearchWindow *openAndWait(SearchDialog &dialog)
{
    SearchWindow *w = dialog.window();
    // Returns null when the dialog has no window or it does not become active within QTest's
    // default wait, so callers can QVERIFY the result before typing into it.
    if (!w || !QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

} // namespace

class SearchDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void findDialogAsAUserDrivesIt();
    void findDialogLayout();
    void stateOutlivesTheWindow();
    void replaceDialogEnterRunsFind();
    void findNextUsesTheReplaceDialogsOptions();
    void findNextWithNothingToSearchOpensTheDialog();
    void findDialogLeftOpenAfterTheMainWindowClosesDoesNothing();
};

void SearchDialogsTest::findDialogAsAUserDrivesIt()
{
    Window w(QStringLiteral("Cat cat"));
    parts(w.main).actions().find->trigger();
    SearchWindow *find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    QCOMPARE(find->windowTitle(), QStringLiteral("Find"));
    QVERIFY(find->Text1()->hasFocus());
    QTest::keyClicks(find->Text1(), QStringLiteral("cat"));
    QTest::keyClick(find->Text1(), Qt::Key_Return); // no default button: nothing happens
    QCOMPARE(w.pane().selLength(), 0);
    // Find searches from one past the caret at 0, so the case-insensitive match at 4 is selected
    // before the one at 0, which the next click reaches by wrapping.
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.pane().selStart(), 4);
    QCOMPARE(w.pane().selLength(), 3);
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.pane().selStart(), 0);

    // Match case: only the lower-case one is found.
    QTest::mouseClick(find->Check2(), Qt::LeftButton);
    QCOMPARE(parts(w.main).findDlg().engine().matchCase(), true);
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.pane().selStart(), 4);
    // From one past 4 nothing matches with case, so the search wraps and lands on 4 again.
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.pane().selStart(), 4);

    find->Text1()->selectAll();
    QTest::keyClicks(find->Text1(), QStringLiteral("dog"));
    // A failed search shows "Not found!" under the application title and keeps the previous
    // selection.
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.messages.texts(), QStringList{"Not found!"});
    QCOMPARE(w.messages.shown.first().title, QStringLiteral("Larkspire"));
    QCOMPARE(w.pane().selStart(), 4);

    // Escape closes the dialog, checked by polling, and the text is left as it was.
    QTest::keyClick(find, Qt::Key_Escape);
    QTRY_VERIFY(!parts(w.main).findDlg().isOpen());
    QCOMPARE(w.pane().text(), QStringLiteral("Cat cat"));
}

void SearchDialogsTest::findDialogLayout()
{
    Window w(QStringLiteral("x"));
    parts(w.main).actions().find->trigger();
    SearchWindow *find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    QCOMPARE(find->Check1()->text(), QStringLiteral("Match whole word only"));
    QCOMPARE(find->Check2()->text(), QStringLiteral("Match case"));
    QCOMPARE(find->Command1()->text(), QStringLiteral("Find"));
    QVERIFY(find->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Tab order runs from the search box to Find, then Match case, then Match whole word.
    QCOMPARE(find->Text1()->nextInFocusChain(), find->Command1());
    QCOMPARE(find->Command1()->nextInFocusChain(), find->Check2());
    QCOMPARE(find->Check2()->nextInFocusChain(), find->Check1());

    parts(w.main).actions().replace->trigger();
    SearchWindow *replace = openAndWait(parts(w.main).findReplaceDlg());
    QVERIFY(replace);
    QCOMPARE(replace->windowTitle(), QStringLiteral("Find & Replace"));
    QVERIFY(!(replace->windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(replace->parentWidget(), &w.main); // owned: kept out of the taskbar
    // Its Find button is the default, so Return in either box runs Find, unlike the Find dialog.
    QVERIFY(replace->Command1()->isDefault());
    QCOMPARE(replace->Check1()->text(), QStringLiteral("Whole word only"));
    QCOMPARE(replace->Command2()->text(), QStringLiteral("Replace"));
}

void SearchDialogsTest::stateOutlivesTheWindow()
{
    Window w(QStringLiteral("a foo foobar foo"));
    parts(w.main).actions().find->trigger();
    SearchWindow *find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    QTest::keyClicks(find->Text1(), QStringLiteral("FOO"));
    // Whole word is ticked and the text typed in upper case; both must survive closing the dialog.
    QTest::mouseClick(find->Check1(), Qt::LeftButton);
    find->close();
    QTRY_VERIFY(!parts(w.main).findDlg().isOpen());

    w.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.main));
    // Caret at 6, the start of foobar.
    w.pane().setSelStart(6);
    parts(w.main).actions().find->trigger();
    find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    QCOMPARE(find->Text1()->text(), QStringLiteral("foo")); // lower-cased by the activation
    QVERIFY(find->Check1()->isChecked());
    // The reopened box selects its text, which is polled as it need not be done by the time the
    // window is active.
    QTRY_COMPARE(find->Text1()->selectedText(), QStringLiteral("foo"));
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QCOMPARE(w.pane().selStart(), 13); // whole word: foobar is passed over
}

void SearchDialogsTest::replaceDialogEnterRunsFind()
{
    Window w(QStringLiteral("cat hat cat"));
    parts(w.main).actions().replace->trigger();
    SearchWindow *replace = openAndWait(parts(w.main).findReplaceDlg());
    QVERIFY(replace);
    QTest::keyClicks(replace->Text1(), QStringLiteral("cat"));
    QTest::mouseClick(replace->Text2(), Qt::LeftButton);
    QTest::keyClicks(replace->Text2(), QStringLiteral("dog"));
    // Return in the replacement box triggers the default Find button: from one past the caret at 0
    // the next "cat" is at 8.
    QTest::keyClick(replace->Text2(), Qt::Key_Return);
    QCOMPARE(w.pane().text(), QStringLiteral("cat hat cat")); // Find, not Replace
    QCOMPARE(w.pane().selStart(), 8);
    // Replace swaps the selected match for "dog" and searches again; no "cat" follows, so the
    // search wraps to 0.
    QTest::mouseClick(replace->Command2(), Qt::LeftButton);
    QCOMPARE(w.pane().text(), QStringLiteral("cat hat dog"));
    QCOMPARE(w.pane().selStart(), 0); // the next match, after a wrap
    QCOMPARE(w.pane().selLength(), 3);
    QTest::keyClick(replace, Qt::Key_Escape);
    QTRY_VERIFY(!parts(w.main).findReplaceDlg().isOpen());
}

void SearchDialogsTest::findNextUsesTheReplaceDialogsOptions()
{
    Window w(QStringLiteral("foobar foo"));
    // Whole word ticked in the Find dialog only.
    parts(w.main).actions().find->trigger();
    SearchWindow *find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    // Only the Find dialog's whole-word box is ticked; F3 uses the Find & Replace dialog's
    // options, where it is off.
    QTest::mouseClick(find->Check1(), Qt::LeftButton);
    find->close();

    w.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.main));
    // Selects the second "foo" at 7; Find Next searches for the selected text from one past its
    // start, wrapping to the top.
    w.pane().setSelStart(7);
    w.pane().setSelLength(3);
    // F3 goes to the pane widget; the main window must stay active and no dialog opens.
    QTest::keyClick(&w.pane().widget(), Qt::Key_F3);
    QCOMPARE(w.pane().selStart(), 0); // "foo" inside "foobar": not whole words
    QVERIFY(!parts(w.main).findReplaceDlg().isOpen());
    QVERIFY(w.main.isActiveWindow());
}

void SearchDialogsTest::findNextWithNothingToSearchOpensTheDialog()
{
    Window w(QStringLiteral("text"));
    // The pane has text but nothing is selected and no search text is held, so Find Next opens
    // Find & Replace instead.
    parts(w.main).actions().findNext->trigger();
    QVERIFY(openAndWait(parts(w.main).findReplaceDlg()));

    Window empty{QString()};
    // In an empty document Find Next does nothing: no dialog and no message.
    parts(empty.main).actions().findNext->trigger();
    QVERIFY(!parts(empty.main).findReplaceDlg().isOpen());
    QVERIFY(empty.messages.shown.isEmpty());
}

void SearchDialogsTest::findDialogLeftOpenAfterTheMainWindowClosesDoesNothing()
{
    Window w(QStringLiteral("cat"));
    parts(w.main).actions().replace->trigger();
    QVERIFY(openAndWait(parts(w.main).findReplaceDlg()));
    parts(w.main).actions().find->trigger();
    SearchWindow *find = openAndWait(parts(w.main).findDlg());
    QVERIFY(find);
    QTest::keyClicks(find->Text1(), QStringLiteral("cat"));
    w.messages.answers = {MessageBoxes::Answer::No}; // "Save your file?"
    QVERIFY(w.main.close());
    QTRY_VERIFY(!parts(w.main).findReplaceDlg().isOpen()); // unloaded with the main window
    // The Find dialog is not closed along with the main window.
    QVERIFY(parts(w.main).findDlg().isOpen());
    // With the main window closed, Find and Match case have no effect: no selection and no "Not
    // found!" message.
    QTest::mouseClick(find->Command1(), Qt::LeftButton);
    QTest::mouseClick(find->Check2(), Qt::LeftButton);
    QCOMPARE(w.pane().selLength(), 0);
    QCOMPARE(w.messages.shown.size(), 1); // only the question on closing
    // NoShow on the Find dialog after the close shows nothing either.
    parts(w.main).findDlg().NoShow();
    QCOMPARE(w.messages.shown.size(), 1);
}

QTEST_MAIN(SearchDialogsTest)
#include "tst_search_dialogs.moc"
