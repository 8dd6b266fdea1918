/*
 * Drives DocumentCommands (New, Insert and Clear HTML, Open, Save, Save As, Print and Exit)
 * against a pane, a page, fake file dialogs, fake message boxes and a fake printer, with real
 * files in a temporary folder. The fakes are scripted before each command: messages.answers queues
 * the replies to questions and dialogs.paths the paths the file dialogs return, an empty path
 * standing for a cancelled dialog. Afterwards the tests read the pane's text, the file's bytes,
 * the dialogs and messages the fakes recorded, the pane's focus count and the exitRequested
 * signal. The one CommonDialog carries CancelError and Flags from one command to the next.
 */
#include "BufferPane.h"
#include "FakeCommonDialogs.h"
#include "FakeMessageBoxes.h"
#include "FakePrinter.h"
#include "TestFiles.h"
#include "document/BlankPage.h"
#include "document/DocumentCommands.h"
#include "platform/CommonDialog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Answer = MessageBoxes::Answer;

namespace {

// New, Insert HTML, Clear HTML and Exit show this question; Open shows the second text, and
// promptFlows checks that each command shows the right one.
const QString kNewQuestion = QStringLiteral(
    "Changes made to the file you are currently working on will be lost. Do you wish to save "
    "this file before creating another?");
const QString kOpenQuestion = QStringLiteral(
    "Changes made to the file you are currently working on will be lost. Do you wish to save "
    "this file before opening another?");

// Members are built in declaration order, so commands, declared last, gets the others already
// built. Each fixture has its own temporary folder.
struct Fixture
{
    QTemporaryDir dir;
    BufferPane pane;
    Page page;
    CommonDialog cd;
    FakeCommonDialogs dialogs;
    FakeMessageBoxes messages;
    FakePrinter printer;
    DocumentCommands commands{pane, page, cd, dialogs, messages, printer};

    QString path(const QString &name) const { return dir.filePath(name); }
    void setFile(const QString &name) { page.setIdentity(PageIdentity::ofFile(path(name))); }
    // QVERIFY returns from this void helper on failure, so a file that cannot be created is
    // reported and nothing is written to it.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

enum Command
{
    New,
    InsertHtml,
    ClearHtml,
    Open,
    Exit
};

} // namespace

class DocumentCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void blankPage();
    void promptFlows_data();
    void promptFlows();
    void newOnTheBlankPageDoesNothing_data();
    void newOnTheBlankPageDoesNothing();
    void openReadsAFileAndItsCodePage();
    void openFailuresLeaveTheText();
    void saveAndSaveAs();
    void print();
    void printFailuresAreReported();
    void failuresSayWhy_data();
    void failuresSayWhy();
};

void DocumentCommandsTest::blankPage()
{
    QCOMPARE(sBlankPage().size(), 117);
    QCOMPARE(sBlankPage().count(QStringLiteral("\r\n")), 10);
    QVERIFY(sBlankPage().endsWith(QStringLiteral("</BODY>\r\n</HTML>")));
    Fixture f;
    f.pane.setText(sBlankPage());
    f.setFile(QStringLiteral("blank.html"));
    f.commands.Save();
    // The 117-character blank page is written as 119 bytes: Save adds a closing CR LF, just as "x"
    // becomes "x\r\n" in saveAndSaveAs.
    QCOMPARE(readBytes(f.page.fileName()).size(), 119);
}

void DocumentCommandsTest::promptFlows_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("fileName");  // current file name before, "" for none
    QTest::addColumn<int>("answer");        // to "Save your file?"
    QTest::addColumn<QString>("savePath");  // chosen in the Save dialog, "" to cancel
    QTest::addColumn<QString>("text");      // document text afterwards
    QTest::addColumn<QByteArray>("onDisk"); // the current file's bytes afterwards
    QTest::addColumn<QString>("dialogs");   // the dialogs asked for, with their InitDir
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("focusMoves");
    QTest::addColumn<QString>("fileNameAfter");

    const QString page = QStringLiteral("<p>mine</p>");
    const QString blank = sBlankPage();
    // saved is the pane's text with the CR LF that Save appends; old is what page.html holds until
    // a command writes it.
    const QByteArray saved = "<p>mine</p>\r\n";
    const QByteArray old = "old";
    // The Save dialog is recorded as its kind, then its InitDir; Exit's rows expect the backslash
    // form, and the other commands' rows the forward-slash form.
    const QString slash = QStringLiteral("save c:/My Documents");
    const QString back = QStringLiteral("save C:\\My Documents");
    const QString confirmed = QStringLiteral("Your file has been saved as page.html");

    // New (and Insert HTML Tags, the same steps)
    for (int cmd : {int(New), int(InsertHtml)}) {
        const char *name = cmd == New ? "New" : "Insert";
        // With a file name, Yes saves to it and confirms, then leaves the unnamed blank page; with
        // no name, the path from the Save dialog is written without a confirmation, and a
        // cancelled dialog leaves text, file and focus unchanged.
        QTest::addRow("%s, Yes, file: saved, confirmed, blank, unnamed", name)
            << cmd << "page.html" << int(Answer::Yes) << "" << blank << saved << "" << confirmed
            << 1 << "";
        QTest::addRow("%s, Yes, no file, dialog confirmed: saved silently", name)
            << cmd << "" << int(Answer::Yes) << "page.html" << blank << saved << slash << "" << 1
            << "";
        QTest::addRow("%s, Yes, no file, dialog cancelled: nothing", name)
            << cmd << "" << int(Answer::Yes) << "" << page << old << slash << "" << 0 << "";
        // No swaps in the blank page and writes nothing; Cancel changes nothing but gives the pane
        // the focus once.
        QTest::addRow("%s, No: replaced, nothing written, no focus", name)
            << cmd << "page.html" << int(Answer::No) << "" << blank << old << ""
            << "" << 0 << "";
        QTest::addRow("%s, Cancel: text stays, focus to the pane", name)
            << cmd << "page.html" << int(Answer::Cancel) << "" << page << old << ""
            << "" << 1 << "page.html";
    }
    // Clear HTML keeps the file name
    QTest::newRow("Clear, Yes, file") << int(ClearHtml) << "page.html" << int(Answer::Yes) << ""
                                      << "" << saved << "" << confirmed << 1 << "page.html";
    // Clear HTML empties the text rather than loading the blank page, and keeps whatever file name
    // the page had.
    QTest::newRow("Clear, No") << int(ClearHtml) << "page.html" << int(Answer::No) << ""
                               << "" << old << ""
                               << "" << 0 << "page.html";
    QTest::newRow("Clear, Cancel")
        << int(ClearHtml) << "" << int(Answer::Cancel) << "" << page << old << ""
        << "" << 1 << "";
    QTest::newRow("Clear, Yes, no file, cancelled")
        << int(ClearHtml) << "" << int(Answer::Yes) << "" << page << old << slash << "" << 0 << "";
    // Open asks the open-file question; its Open dialog is answered with other.html
    QTest::newRow("Open, Yes, no file: save then open")
        << int(Open) << "" << int(Answer::Yes) << "page.html"
        << "other\r\n"
        << saved << slash + QStringLiteral(",open C:\\My Documents") << "" << 0 << "other.html";
    // Open fills the pane with "other\r\n" from other.html, which holds "other", and takes that
    // file's name, unless the question or the save before it is cancelled.
    QTest::newRow("Open, No") << int(Open) << "page.html" << int(Answer::No) << ""
                              << "other\r\n"
                              << old << "open C:\\My Documents"
                              << "" << 0 << "other.html";
    QTest::newRow("Open, Cancel") << int(Open) << "page.html" << int(Answer::Cancel) << "" << page
                                  << old << ""
                                  << "" << 1 << "page.html";
    // A cancelled Save dialog stops Open before its own dialog, so only "save" is recorded.
    QTest::newRow("Open, Yes, save cancelled: no Open dialog")
        << int(Open) << "" << int(Answer::Yes) << "" << page << old << slash << "" << 0 << "";
    // Exit and the close box: the new-file question, "C:\My Documents"
    QTest::newRow("Exit, Yes, file: saved, confirmed, ends")
        << int(Exit) << "page.html" << int(Answer::Yes) << "" << page << saved << "" << confirmed
        << 0 << "page.html";
    // An Exit that saves under a name confirms without moving the focus; a cancelled Save dialog
    // keeps the program running, as Cancel does.
    QTest::newRow("Exit, Yes, no file, cancelled: goes on")
        << int(Exit) << "" << int(Answer::Yes) << "" << page << old << back << "" << 0 << "";
    QTest::newRow("Exit, No: ends") << int(Exit) << "" << int(Answer::No) << "" << page << old << ""
                                    << "" << 0 << "";
    QTest::newRow("Exit, Cancel: goes on")
        << int(Exit) << "page.html" << int(Answer::Cancel) << "" << page << old << ""
        << "" << 1 << "page.html";
}

void DocumentCommandsTest::promptFlows()
{
    QFETCH(int, command);
    QFETCH(QString, fileName);
    QFETCH(int, answer);
    QFETCH(QString, savePath);
    QFETCH(QString, fileNameAfter);
    QFETCH(QString, dialogs);
    Fixture f;
    f.writeFile(QStringLiteral("page.html"), "old");
    f.writeFile(QStringLiteral("other.html"), "other");
    f.pane.setText(QStringLiteral("<p>mine</p>"));
    if (!fileName.isEmpty())
        f.setFile(fileName);
    // Each row asks once, so one answer is queued. The Save dialog's path, empty for a cancel, is
    // queued only when the row expects that dialog, so other.html is always the path left for an
    // Open dialog.
    f.messages.answers = {Answer(answer)};
    if (dialogs.startsWith(QStringLiteral("save")))
        f.dialogs.paths << (savePath.isEmpty() ? QString() : f.path(savePath));
    f.dialogs.paths << f.path(QStringLiteral("other.html"));
    // Focus is counted from here, so focusMoves holds only the moves the command makes.
    const int focusBefore = f.pane.focusCount();

    QSignalSpy exits(&f.commands, &DocumentCommands::exitRequested);
    switch (command) {
    case New:
        f.commands.New();
        break;
    case InsertHtml:
        f.commands.Insert_HTML_Click();
        break;
    case ClearHtml:
        f.commands.clear_html_Click();
        break;
    case Open:
        f.commands.Open();
        break;
    case Exit:
        f.commands.Exit();
        break;
    }

    QTEST(f.pane.text(), "text");
    QTEST(readBytes(f.path(QStringLiteral("page.html"))), "onDisk");
    QCOMPARE(f.dialogs.kinds().join(u','), dialogs);
    // Every row shows the question first; whatever follows it must be the save confirmation, or
    // nothing.
    QCOMPARE(f.messages.shown.first().title, QStringLiteral("Save your file?"));
    QCOMPARE(f.messages.shown.first().text, command == Open ? kOpenQuestion : kNewQuestion);
    QCOMPARE(f.messages.shown.first().buttons, MessageBoxes::Buttons::YesNoCancel);
    QStringList after = f.messages.texts().mid(1);
    QTEST(after.join(u','), "confirmation");
    if (!after.isEmpty())
        QCOMPARE(f.messages.shown.at(1).title, QStringLiteral("File save confirmation"));
    QTEST(f.pane.focusCount() - focusBefore, "focusMoves");
    // fileNameAfter is relative to the folder, and "" means the page has no name.
    QCOMPARE(f.page.fileName(), fileNameAfter.isEmpty() ? QString() : f.path(fileNameAfter));
    if (command == Exit) {
        // Exit asks to end unless it was answered Cancel, or its save had no name and the dialog
        // was cancelled: "Exit, Yes, no file, cancelled" gives saveFailed true and no signal. The
        // other commands never emit it.
        const bool saveFailed =
            answer == int(Answer::Yes) && fileName.isEmpty() && savePath.isEmpty();
        QCOMPARE(exits.size(), answer != int(Answer::Cancel) && !saveFailed ? 1 : 0);
    } else {
        QCOMPARE(exits.size(), 0);
    }
}

void DocumentCommandsTest::newOnTheBlankPageDoesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asks");
    // Only the exact blank page lets New skip the question: a B changed to b, an added CR LF or an
    // empty text each ask, and the queued Cancel then gives the pane the focus.
    QTest::newRow("the blank page") << sBlankPage() << false;
    QTest::newRow("one character different") << QString(sBlankPage()).replace(u'B', u'b') << true;
    QTest::newRow("CR LF added") << sBlankPage() + QStringLiteral("\r\n") << true;
    QTest::newRow("empty") << QString() << true;
}

void DocumentCommandsTest::newOnTheBlankPageDoesNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, asks);
    Fixture f;
    f.pane.setText(text);
    f.messages.answers = {Answer::Cancel};
    f.commands.New();
    QCOMPARE(f.messages.shown.size(), asks ? 1 : 0);
    QCOMPARE(f.pane.focusCount(), asks ? 1 : 0);

    // Clear HTML always asks, even on the blank page or an empty text.
    f.messages.answers = {Answer::No};
    f.commands.clear_html_Click();
    // Clear's question is added to New's, if New asked; answered No, Clear leaves an empty text.
    QCOMPARE(f.messages.shown.size(), asks ? 2 : 1);
    QCOMPARE(f.pane.text(), QString());
}

void DocumentCommandsTest::openReadsAFileAndItsCodePage()
{
    Fixture f;
    // The lone 0xE9 byte is not valid UTF-8; the test expects it read as é, with the page marked
    // Windows-1252 and LF line ends, since the file's only line end is an LF.
    f.writeFile(QStringLiteral("legacy.html"), "caf\xe9\n");
    QSignalSpy identities(&f.page, &Page::identityChanged);
    f.pane.setText(QString()); // empty: Open asks nothing
    f.dialogs.paths = {f.path(QStringLiteral("legacy.html"))};
    f.commands.Open();
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.pane.text(), QStringLiteral("caf\u00e9\n"));
    QCOMPARE(f.page.codePage(), CodePage::Windows1252);
    QCOMPARE(f.page.lineEnds(), LineEnds::Lf);
    QCOMPARE(identities.size(), 1); // name, code page, line ends and stamp change as one
    QCOMPARE(f.page.fileTitle(), QStringLiteral("legacy.html"));
    QCOMPARE(f.dialogs.asked.first().state.DialogTitle, QStringLiteral("Open a file for HTML'ing"));
    QCOMPARE(f.dialogs.asked.first().state.Filter,
             QStringLiteral("All Files (*.*)|*.*|HTML Files (*.html,*htm)|*.html;*.htm"));

    // Saved back in the code page and line ends it came in, byte for byte: the text already
    // ends with its LF.
    f.commands.Save();
    QCOMPARE(readBytes(f.page.fileName()), QByteArray("caf\xe9\n"));
    QCOMPARE(f.page.lineEnds(), LineEnds::Lf);
    // Save confirms now that the page has a name, and the message names the file's title, not its
    // path.
    QCOMPARE(f.messages.texts(), QStringList{"Your file has been saved as legacy.html"});

    // Clear HTML keeps it; New starts a UTF-8 page.
    f.messages.answers = {Answer::No, Answer::No};
    f.commands.clear_html_Click();
    QCOMPARE(f.page.codePage(), CodePage::Windows1252);
    QCOMPARE(f.page.lineEnds(), LineEnds::Lf);
    f.commands.New();
    QCOMPARE(f.page.codePage(), CodePage::Utf8);
    QCOMPARE(f.page.lineEnds(), LineEnds::CrLf);
}

void DocumentCommandsTest::openFailuresLeaveTheText()
{
    Fixture f;
    f.writeFile(QStringLiteral("page.html"), "on disk");
    f.setFile(QStringLiteral("page.html"));
    f.pane.setText(QStringLiteral("unsaved"));
    // The Open dialog cancelled, before and after a Print: the current file is not re-read.
    for (bool cancelError : {false, true}) {
        // CancelError is set as Print leaves it (see print); with either value, an empty path from
        // the Open dialog leaves the unsaved text in place and the file unread.
        f.cd.CancelError = cancelError;
        f.messages.answers = {Answer::No};
        f.dialogs.paths = {QString()};
        f.commands.Open();
        QCOMPARE(f.pane.text(), QStringLiteral("unsaved"));
    }
    // A missing file: one warning, and the current file keeps its name, so a later Save
    // still writes to it and never to the file that failed.
    f.messages.answers = {Answer::No};
    f.dialogs.paths = {f.path(QStringLiteral("gone.html"))};
    f.commands.Open();
    QCOMPARE(f.pane.text(), QStringLiteral("unsaved"));
    QCOMPARE(f.page.fileTitle(), QStringLiteral("page.html"));
    QCOMPARE(f.page.fileName(), f.path(QStringLiteral("page.html")));
    QCOMPARE(f.messages.shown.size(), 4); // the three questions and the warning
    QVERIFY(f.messages.shown.last().text.contains(QStringLiteral("gone.html: No such file")));
    QCOMPARE(f.messages.shown.last().icon, MessageBoxes::Icon::Warning);
}

void DocumentCommandsTest::saveAndSaveAs()
{
    Fixture f;
    f.pane.setText(QStringLiteral("x"));
    // Save without a name: the dialog, then no confirmation.
    f.dialogs.paths = {f.path(QStringLiteral("a.html"))};
    f.commands.Save();
    QCOMPARE(readBytes(f.path(QStringLiteral("a.html"))), QByteArray("x\r\n"));
    QCOMPARE(f.dialogs.kinds(), QStringList{"save C:\\My Documents"});
    QCOMPARE(f.dialogs.asked.first().state.DialogTitle, QStringLiteral("Save your HTML file"));
    QVERIFY(f.messages.shown.isEmpty());
    // Save As with a name still asks; cancelled, it writes nothing.
    f.pane.setText(QStringLiteral("y"));
    // An empty path cancels Save As, so a.html keeps x even though the text is now y.
    f.dialogs.paths = {QString()};
    f.commands.SaveAs();
    QCOMPARE(readBytes(f.path(QStringLiteral("a.html"))), QByteArray("x\r\n"));
    f.dialogs.paths = {f.path(QStringLiteral("b.html"))};
    f.commands.SaveAs();
    QCOMPARE(readBytes(f.path(QStringLiteral("b.html"))), QByteArray("y\r\n"));
    QVERIFY(f.messages.shown.isEmpty());
    f.commands.Save();
    // Save As to b.html names the page, so the plain Save that follows confirms with b.html.
    QCOMPARE(f.messages.texts(), QStringList{"Your file has been saved as b.html"});
    // A failed write keeps the text and the page's name, and says why: the next Save goes
    // to the file the page came from.
    f.dialogs.paths = {f.path(QStringLiteral("missing/c.html"))};
    // The folder "missing" does not exist, so the write fails; shown then holds the earlier
    // confirmation and this warning.
    f.commands.SaveAs();
    QCOMPARE(f.page.fileTitle(), QStringLiteral("b.html"));
    QCOMPARE(f.page.fileName(), f.path(QStringLiteral("b.html")));
    QCOMPARE(f.pane.text(), QStringLiteral("y"));
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown.last().icon, MessageBoxes::Icon::Warning);
    f.pane.setText(QStringLiteral("z"));
    // Writing z to b.html shows that the failed Save As left the page's name alone.
    f.commands.Save();
    QCOMPARE(readBytes(f.path(QStringLiteral("b.html"))), QByteArray("z\r\n"));
}

void DocumentCommandsTest::print()
{
    Fixture f;
    f.pane.setText(QStringLiteral("<p>page</p>"));
    f.commands.Print();
    // With no selection the print dialog gets flags 264; the job is the pane's whole text, and
    // CancelError is left set.
    QCOMPARE(f.printer.dialogFlags, QList<qint32>{264});
    QCOMPARE(f.printer.jobs, QStringList{"<p>page</p>"});
    QVERIFY(f.cd.CancelError);
    QCOMPARE(f.messages.texts(), QStringList{"Document has been sent to the printer!"});
    QCOMPARE(f.messages.shown.first().title, QStringLiteral("Larkspire"));

    // A selection gives 265 and still the whole text is printed; an empty text prints too.
    f.pane.setSelStart(3);
    f.pane.setSelLength(4);
    f.commands.Print();
    QCOMPARE(f.printer.dialogFlags.last(), 265);
    QCOMPARE(f.printer.jobs.last(), QStringLiteral("<p>page</p>"));
    f.pane.setText(QString());
    f.commands.Print();
    QCOMPARE(f.printer.jobs.last(), QString());

    // Later file dialogs are shown with the Flags Print left.
    f.dialogs.paths = {QString()};
    f.commands.SaveAs();
    // The last Print ran with no selection, so the Save As dialog shows 264, read from the
    // CommonDialog that all the commands share.
    QCOMPARE(f.dialogs.asked.last().state.Flags, 264);
}

void DocumentCommandsTest::printFailuresAreReported()
{
    Fixture f;
    f.pane.setText(QStringLiteral("t"));
    f.pane.setSelStart(0);
    f.pane.setSelLength(1);
    // A cancelled print dialog still leaves CancelError and the selection's 265 in the
    // CommonDialog and shows no message; a failing printer sends no job and shows one warning
    // naming the printer and the error.
    f.printer.cancel = true;
    f.commands.Print();
    QVERIFY(f.cd.CancelError);
    QCOMPARE(f.cd.Flags, 265);
    QVERIFY(f.messages.shown.isEmpty()); // a cancelled dialog says nothing
    f.printer.cancel = false;
    f.printer.fail = true;
    f.commands.Print();
    QVERIFY(f.printer.jobs.isEmpty());
    QCOMPARE(f.messages.texts(),
             QStringList{"Larkspire could not print to Office printer: Printer on fire."});
    QCOMPARE(f.messages.shown.first().icon, MessageBoxes::Icon::Warning);
}

void DocumentCommandsTest::failuresSayWhy_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("chosen");  // the path the dialog answers, relative to the folder
    QTest::addColumn<QString>("message"); // %1 is the chosen path
    QTest::addColumn<bool>("ends");       // whether Exit asks to end the program
    // ends is false in every row; the Exit row checks that a failed save keeps the window open.
    QTest::newRow("Open, missing")
        << int(Open) << "gone.html"
        << "Larkspire could not open %1: No such file or directory." << false;
    QTest::newRow("Open, a folder") << int(Open) << "sub"
                                    << "Larkspire could not open %1: Is a directory." << false;
    QTest::newRow("Save As into a removed folder")
        << int(InsertHtml) << "removed/page.html"
        << "Larkspire could not save %1: No such file or directory." << false;
    QTest::newRow("Exit, the save fails: the window stays")
        << int(Exit) << "removed/page.html"
        << "Larkspire could not save %1: No such file or directory." << false;
}

void DocumentCommandsTest::failuresSayWhy()
{
    QFETCH(int, command);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    Fixture f;
    // sub is made as a real folder so that the "a folder" row fails with Is a directory; removed
    // is never made.
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sub")));
    f.pane.setText(QStringLiteral("mine"));
    // Open is answered No, so its one queued path goes to the Open dialog; the others answer Yes,
    // and as the page has no name, that path goes to the Save dialog.
    f.messages.answers = {command == Open ? Answer::No : Answer::Yes};
    f.dialogs.paths = {f.path(chosen)};
    QSignalSpy exits(&f.commands, &DocumentCommands::exitRequested);
    if (command == Open)
        f.commands.Open();
    else if (command == InsertHtml)
        f.commands.Insert_HTML_Click();
    else
        f.commands.Exit();

    // Whatever failed, the text stays "mine" and exactly two boxes are shown, the warning naming
    // the full chosen path.
    QCOMPARE(f.pane.text(), QStringLiteral("mine"));
    QCOMPARE(f.messages.shown.size(), 2); // the question, then one warning
    const auto &warning = f.messages.shown.last();
    QCOMPARE(warning.text, message.arg(f.path(chosen)));
    QCOMPARE(warning.title, QStringLiteral("Larkspire"));
    QCOMPARE(warning.buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(warning.icon, MessageBoxes::Icon::Warning);
    QCOMPARE(exits.size(), ends ? 1 : 0);
}

QTEST_GUILESS_MAIN(DocumentCommandsTest)
#include "tst_document_commands.moc"
