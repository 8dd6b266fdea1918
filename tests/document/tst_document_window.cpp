/*
 * Drives the main window, frmMain, through its actions and buttons, with answers to its questions
 * and file-dialog paths queued on the test Window, then checks the page text, the window's state,
 * the questions asked and the bytes on disk. Other cases open the real Qt file and print dialogs
 * and act on them through onModal callbacks once they appear. Printing goes to a PDF, which is
 * read back with pdftotext and pdfinfo, and one print runs on a small disk inside a namespace.
 * Each data-driven case pairs a _data function that fills named columns with a test function that
 * fetches them by the same names.
 */
#include "OnModal.h"
#include "SmallDisk.h"
#include "TestWindow.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "document/BlankPage.h"
#include "platform/QtCommonDialogs.h"
#include "platform/QtPrinter.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Answer = MessageBoxes::Answer;

namespace {

// Every test builds one Window, and its constructor calls showAndWait before any action is
// triggered, so each case acts on a window that has already been shown.
struct Window : TestWindow
{
    Window() { showAndWait(); }
};

} // namespace

class DocumentWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void closeBoxAsksAsExitDoes_data();
    void closeBoxAsksAsExitDoes();
    void exitEndsTheProgram();
    void buttonsReplaceThePage();
    void legacyPagePreviewsInItsCodePage();
    void openThenSaveKeepsEveryByte_data();
    void openThenSaveKeepsEveryByte();
    void editsFollowTheFilesLineEnds_data();
    void editsFollowTheFilesLineEnds();
    void fileDialogMapping();
    void realSaveDialogSetsTheFileName();
    void realPrintDialogFollowsFlags();
    void printsToPdf();
    void printToAFullDiskFails();
    void printToAFullDiskFailsInNamespace();
    void undoOfOpenRestoresTheFile();
    void aLargePageIsReadWhileTheWindowGoesOn();
};

// Each row gives the page text, the answer to the save question, whether close() succeeds, and how
// many questions are shown; an empty page closes with no question at all.
void DocumentWindowTest::closeBoxAsksAsExitDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::newRow("empty text: no question") << "" << int(Answer::No) << true << 0;
    QTest::newRow("No closes") << "x" << int(Answer::No) << true << 1;
    QTest::newRow("Cancel keeps it open") << "x" << int(Answer::Cancel) << false << 1;
    QTest::newRow("Yes, save cancelled: stays open") << "x" << int(Answer::Yes) << false << 1;
}

void DocumentWindowTest::closeBoxAsksAsExitDoes()
{
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Window w;
    parts(w.main).txtWrite().setText(text);
    w.messages.answers = {Answer(answer)};
    // An empty path from the file dialog is the cancelled Save As that the "Yes" row relies on to
    // keep the window open.
    w.dialogs.paths = {QString()};
    // close() returns whether the window accepted closing, so its visibility afterwards must be
    // the opposite of that value.
    QCOMPARE(w.main.close(), closes);
    QCOMPARE(w.main.isVisible(), !closes);
    QTEST(int(w.messages.shown.size()), "questions");
    // No row changes the text, including the rows where the window closes.
    QCOMPARE(parts(w.main).txtWrite().text(), text);
}

void DocumentWindowTest::exitEndsTheProgram()
{
    Window w;
    // The spy counts emissions of exitProgram, the signal that must fire only when Exit really
    // ends the program.
    QSignalSpy ended(&w.main, &frmMain::exitProgram);
    // The Find & Replace dialog is opened first so the test can check that Exit closes it along
    // with the window.
    parts(w.main).actions().replace->trigger(); // the Find & Replace dialog
    QVERIFY(parts(w.main).findReplaceDlg().isOpen());
    // Cancel to Exit's question must leave both the signal and the window untouched.
    w.messages.answers = {Answer::Cancel};
    parts(w.main).actions().exit->trigger();
    QCOMPARE(ended.size(), 0);
    QVERIFY(w.main.isVisible());

    w.messages.answers = {Answer::No};
    parts(w.main).actions().exit->trigger();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!w.main.isVisible());
    // QTRY_VERIFY keeps polling, because the dialog may close only after further turns of the
    // event loop.
    QTRY_VERIFY(!parts(w.main).findReplaceDlg().isOpen());
    // One question per Exit makes two; the window closing as part of the second Exit must not ask
    // a third time.
    QCOMPARE(w.messages.shown.size(), 2); // no second question from the closing
}

void DocumentWindowTest::buttonsReplaceThePage()
{
    Window w;
    // One No is queued for each button, so neither click can be held up by a question about the
    // unsaved page.
    w.messages.answers = {Answer::No, Answer::No};
    parts(w.main).Insert_HTML()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), sBlankPage());
    parts(w.main).clear_html()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), QString());
    // After both buttons the title is still the program's name alone.
    QCOMPARE(w.main.windowTitle(), QStringLiteral("Larkspire"));
}

void DocumentWindowTest::legacyPagePreviewsInItsCodePage()
{
    Window w;
    // These bytes are not valid UTF-8, so the open is expected to read them as Windows-1252: the
    // pane shows the character U+00E9 and gains a final CR LF.
    const QString path = w.writeFile(QStringLiteral("legacy.html"), "<p>caf\xe9</p>");
    // Auto update is turned on before the open, so the open itself must hand the page to the
    // preview.
    parts(w.main).auto_update_on()->click();
    w.messages.answers = {Answer::No};
    w.dialogs.paths = {path};
    parts(w.main).actions().open->trigger();
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>caf\u00e9</p>\r\n"));
    // The preview receives the page in the file's own bytes and is told windows-1252, not UTF-8.
    QCOMPARE(w.previewBytes(), QByteArray("<p>caf\xe9</p>\r\n"));
    QCOMPARE(w.preview->calls.encoding, QStringLiteral("windows-1252"));
    QCOMPARE(w.main.windowTitle(), QStringLiteral("Larkspire"));
}

// Each row pairs the file's bytes with the bytes expected after Save; the same lambda adds rows
// where these are identical.
void DocumentWindowTest::openThenSaveKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    const auto same = [](const char *name, const QByteArray &bytes) {
        QTest::newRow(name) << bytes << bytes;
    };
    same("line ends of both kinds", "<p>a</p>\n<p>b</p>\r\n\n\n\r\n");
    same("paragraph separator", "a\xe2\x80\xa9"
                                "b\r\n");
    same("U+FDD0 and U+FDD1", "\xef\xb7\x90x\xef\xb7\x91\n\xef\xb7\x90\r\n");
    same("line separator and CR mark", "\xe2\x80\xa8\n\xe2\x90\x8d\r\n");
    // Every character but CR (a lone CR ends a line by the read rules), in lines of 100,
    // with a few beyond the Basic Multilingual Plane.
    QString every;
    // Adds every code point from 1 to 0xFFFF except CR and the surrogates, which cannot stand
    // alone in UTF-16, with a LF after each multiple of 100 (after 100, 200 and so on).
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c == u'\r' || QChar::isSurrogate(c))
            continue;
        every += QChar(char16_t(c));
        if (c % 100 == 0)
            every += u'\n';
    }
    // Code points above 0xFFFF do not fit in one QChar, so fromUcs4 builds each as a surrogate
    // pair.
    for (char32_t c : {0x10000u, 0x1F600u, 0xE0001u, 0x10FFFFu})
        every += QString::fromUcs4(&c, 1);
    same("every UTF-8 character", every.toUtf8() + "\r\n");
    QByteArray legacy;
    // Every byte from 0 to 255 except CR; the row name says this file is read as Windows-1252 and
    // must be saved back the same.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r')
            legacy += char(b);
    }
    same("every Windows-1252 byte", legacy + "\r\n");
    // The only row whose saved bytes differ from its input: a file without a final line end gains
    // CR LF.
    QTest::newRow("no final line end")
        << QByteArray("a\xe2\x80\xa9") << QByteArray("a\xe2\x80\xa9\r\n");
}

void DocumentWindowTest::openThenSaveKeepsEveryByte()
{
    // Through the real source pane: Open, a key typed and taken back, Save.
    QFETCH(QByteArray, bytes);
    Window w;
    const QString path = w.dir.filePath(QStringLiteral("page.html"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    w.messages.answers = {Answer::No};
    w.dialogs.paths = {path};
    parts(w.main).actions().open->trigger();
    PlainTextPane &pane = parts(w.main).txtWrite();
    // The caret goes to the middle, and K followed by Backspace changes the pane and changes it
    // back, so Save runs on a text that has been edited and must still write every byte of the
    // file.
    pane.setSelStart(pane.length() / 2);
    QTest::keyClick(&pane.widget(), Qt::Key_K);
    QTest::keyClick(&pane.widget(), Qt::Key_Backspace);
    parts(w.main).actions().save->trigger();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTEST(f.readAll(), "saved");
}

void DocumentWindowTest::editsFollowTheFilesLineEnds_data()
{
    // Each file is opened, saved untouched, then given a Return after its first character
    // and a paste of "P\r\nQ\nR" at its start, and saved again; Undo of both then gives
    // back the untouched file.
    QTest::addColumn<QByteArray>("bytes");
    // untouched is the file after opening and saving without edits; edited is the file after the
    // Return and the paste.
    QTest::addColumn<QByteArray>("untouched");
    QTest::addColumn<QByteArray>("edited");
    QTest::newRow("all LF") << QByteArray("ab\ncd\n") << QByteArray("ab\ncd\n")
                            << QByteArray("P\nQ\nRa\nb\ncd\n");
    QTest::newRow("LF, no final line end")
        << QByteArray("ab\ncd") << QByteArray("ab\ncd\n") << QByteArray("P\nQ\nRa\nb\ncd\n");
    QTest::newRow("LF, blank lines at the end")
        << QByteArray("ab\n\n") << QByteArray("ab\n\n") << QByteArray("P\nQ\nRa\nb\n\n");
    // The byte 0xE9 is not UTF-8, so this row also checks that the Windows-1252 code page survives
    // the edits.
    QTest::newRow("LF, Windows-1252") << QByteArray("\xe9t\xe9\n") << QByteArray("\xe9t\xe9\n")
                                      << QByteArray("P\nQ\nR\xe9\nt\xe9\n");
    QTest::newRow("all CR LF") << QByteArray("ab\r\ncd\r\n") << QByteArray("ab\r\ncd\r\n")
                               << QByteArray("P\r\nQ\r\nRa\r\nb\r\ncd\r\n");
    QTest::newRow("mixed") << QByteArray("ab\ncd\r\n") << QByteArray("ab\ncd\r\n")
                           << QByteArray("P\r\nQ\r\nRa\r\nb\ncd\r\n");
    // A lone CR is read as CR LF, so even the untouched save differs from the file as it was.
    QTest::newRow("lone CR") << QByteArray("ab\rcd") << QByteArray("ab\r\ncd\r\n")
                             << QByteArray("P\r\nQ\r\nRa\r\nb\r\ncd\r\n");
    QTest::newRow("no line end at all")
        << QByteArray("ab") << QByteArray("ab\r\n") << QByteArray("P\r\nQ\r\nRa\r\nb\r\n");
}

void DocumentWindowTest::editsFollowTheFilesLineEnds()
{
    QFETCH(QByteArray, bytes);
    Window w;
    const QString path = w.writeFile(QStringLiteral("page.html"), bytes);
    w.messages.answers = {Answer::No};
    w.dialogs.paths = {path};
    parts(w.main).actions().open->trigger();
    PlainTextPane &pane = parts(w.main).txtWrite();
    // The opened text is kept so that the two Undo steps can be compared with it.
    const QString opened = pane.text();
    // An Ok is queued before each Save, for the message it may show.
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QTEST(readBytes(path), "untouched");

    pane.setFocus();
    // The Return goes after the first character; the caret then moves to the start for the paste.
    pane.setSelStart(1);
    QTest::keyClick(&pane.widget(), Qt::Key_Return);
    pane.setSelStart(0);
    // The clipboard mixes CR LF and LF: the edited rows expect both to become LF in an all-LF file
    // and CR LF in every other file, the mixed one included.
    w.clipboard.contents = QStringLiteral("P\r\nQ\nR");
    parts(w.main).actions().paste->trigger();
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QTEST(readBytes(path), "edited");

    // Two Undo steps, one for the paste and one for the Return.
    parts(w.main).actions().undo->trigger();
    parts(w.main).actions().undo->trigger();
    QCOMPARE(pane.text(), opened);
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QTEST(readBytes(path), "untouched");
}

void DocumentWindowTest::fileDialogMapping()
{
    // mapInitDir maps "My Documents" on drive C, whether written with forward slashes or
    // backslashes, to the user's Documents folder.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(QtCommonDialogs::mapInitDir(QStringLiteral("c:/My Documents")), docs);
    QCOMPARE(QtCommonDialogs::mapInitDir(QStringLiteral("C:\\My Documents")), docs);
    // nameFilters turns the pipe-separated description and pattern pairs into Qt filters; the
    // expected list shows "*.*" becoming "*" and the second entry given as "*.html *.htm", which
    // matches its pattern half rather than the description's "*htm".
    QCOMPARE(QtCommonDialogs::nameFilters(
                 QStringLiteral("All Files (*.*)|*.*|HTML Files (*.html,*htm)|*.html;*.htm")),
             QStringList({"All Files (*)", "HTML Files (*.html *.htm)"}));
}

void DocumentWindowTest::realSaveDialogSetsTheFileName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.html"));
    CommonDialog cd;
    cd.DialogTitle = QStringLiteral("Save your HTML file");
    cd.InitDir = dir.path();
    cd.Filter = QStringLiteral("All Files (*.*)|*.*|HTML Files (*.html,*htm)|*.html;*.htm");
    QString title;
    // The callback runs on the file dialog once it opens: it records the title and, through the
    // line edit named fileNameEdit, types the full path and presses Return.
    onModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name) {
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        }
    });
    QtCommonDialogs dialogs;
    const std::optional<QString> chosen = dialogs.ShowSave(cd);
    QCOMPARE(title, QStringLiteral("Save your HTML file"));
    QCOMPARE(chosen, std::optional<QString>(path));
    // fileTitle is the name part of the chosen path alone.
    QCOMPARE(PageIdentity::ofFile(*chosen).fileTitle, QStringLiteral("chosen.html"));

    // The second dialog is rejected, so ShowOpen must return no path.
    onModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    QCOMPARE(dialogs.ShowOpen(cd), std::nullopt); // a cancel chooses no path
}

void DocumentWindowTest::realPrintDialogFollowsFlags()
{
    QtPrinter printer;
    CommonDialog cd;
    // For 265 the dialog must open with Selection as its print range and for 264 with AllPages; in
    // both cases the page-range option must be off.
    for (qint32 flags : {264, 265}) {
        cd.Flags = flags;
        // pageRange starts true, so the check on it fails if the callback never runs.
        QAbstractPrintDialog::PrintRange range{};
        bool pageRange = true;
        // The callback reads the dialog's state and then rejects it, which is why ShowPrinter must
        // return Cancelled.
        onModal<QPrintDialog>([&](QPrintDialog *dialog) {
            range = dialog->printRange();
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        });
        QCOMPARE(printer.ShowPrinter(cd), Printer::Result::Cancelled);
        QCOMPARE(range,
                 flags == 265 ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
        QVERIFY(!pageRange);
    }
}

void DocumentWindowTest::printsToPdf()
{
    // The test is skipped when pdftotext cannot be found, because the PDF's text can only be
    // checked through it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QtPrinter printer;
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    printer.printer().setPageSize(QPageSize(QPageSize::A4));
    QString page = QStringLiteral("<p>Printed <b>as text</b></p>\r\n");
    // 120 numbered lines after the heading make the page too long for one A4 sheet; the pdfinfo
    // check at the end relies on this.
    for (int i = 0; i < 120; ++i)
        page += QStringLiteral("line %1\r\n").arg(i);
    page += QString(300, u'w'); // wider than the page: wrapped, not cut
    QString error;
    QVERIFY2(printer.printText(page, &error), qPrintable(error));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // The markup must come out as literal text, tags included.
    QVERIFY(out.contains(QStringLiteral("<p>Printed <b>as text</b></p>")));
    QVERIFY(out.contains(QStringLiteral("line 119")));
    // All 300 characters of the overlong line must be found, so the line was wrapped and nothing
    // was cut off at the edge.
    QCOMPARE(out.count(u'w'), 300);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(20000));
    // The "Pages:" line from pdfinfo must not report a single page.
    QVERIFY(!info.readAllStandardOutput().contains("Pages:           1\n"));
}

void DocumentWindowTest::printToAFullDiskFails()
{
    // The work is done by printToAFullDiskFailsInNamespace, which skips itself unless
    // SmallDisk::inNamespace() holds; this slot starts it through RUN_ON_SMALL_DISK.
    RUN_ON_SMALL_DISK("printToAFullDiskFailsInNamespace");
}

void DocumentWindowTest::printToAFullDiskFailsInNamespace()
{
    if (!SmallDisk::inNamespace())
        QSKIP("runs inside printToAFullDiskFails's namespace");
    QTemporaryDir dir;
    // A 64k disk is mounted on the temporary folder; where mounting is refused, the test is
    // skipped.
    if (!SmallDisk::mount(dir.path(), QStringLiteral("64k")))
        QSKIP("mount refused here: cannot make a small disk");
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QtPrinter printer;
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(pdf);
    QString page;
    // 6000 lines of about 45 characters each come to roughly 270,000 characters, several times the
    // size of the disk.
    for (int i = 0; i < 6000; ++i)
        page += QStringLiteral("line %1 of a page far larger than the disk\r\n").arg(i);
    QString error;
    const bool printed = printer.printText(page, &error);
    // Whether the PDF exists is read while the small disk is still mounted.
    const bool left = QFileInfo::exists(pdf);
    // The disk is unmounted before the checks, because a failing QVERIFY returns at once and would
    // leave it mounted.
    SmallDisk::unmount(dir.path());
    QVERIFY(!printed);
    // The error is the system's message for a full disk.
    QCOMPARE(error, QStringLiteral("No space left on device"));
    QVERIFY(!left); // no cut-off file that looks like a finished print
}

void DocumentWindowTest::undoOfOpenRestoresTheFile()
{
    Window w;
    const QString report = w.writeFile(QStringLiteral("report.html"), "<p>r\xe9port</p>\r\n");
    // The text of the window's starting, unnamed page, which Undo of the open must bring back.
    const QString initial = parts(w.main).txtWrite().text();
    w.messages.answers = {Answer::No};
    w.dialogs.paths = {report};
    parts(w.main).actions().open->trigger();
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>r\u00e9port</p>\r\n"));
    // The file's bytes are not UTF-8, so the opened page takes the Windows-1252 code page.
    QCOMPARE(parts(w.main).page().codePage(), CodePage::Windows1252);

    // Undo brings back the unnamed page in UTF-8: Save asks where (cancelled here) and the
    // opened file is left alone.
    parts(w.main).cmdUndo()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), initial);
    QCOMPARE(parts(w.main).page().codePage(), CodePage::Utf8);
    const int messagesBefore = w.messages.shown.size();
    w.dialogs.paths = {QString()};
    parts(w.main).actions().save->trigger();
    // The last dialog was a save dialog opened at C:\My Documents, so Save asked where to put the
    // unnamed page instead of writing to report.html.
    QCOMPARE(w.dialogs.kinds().last(), QStringLiteral("save C:\\My Documents"));
    // The cancelled save shows no message.
    QCOMPARE(w.messages.shown.size(), messagesBefore);
    {
        QFile f(report);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<p>r\xe9port</p>\r\n"));
    }

    // Redo brings the file back with its name and code page: Save writes it and confirms.
    parts(w.main).cmdRedo()->click();
    QCOMPARE(parts(w.main).page().codePage(), CodePage::Windows1252);
    parts(w.main).actions().save->trigger();
    // The confirmation names only the file, not its folder.
    QCOMPARE(w.messages.texts().last(), QStringLiteral("Your file has been saved as report.html"));
}

void DocumentWindowTest::aLargePageIsReadWhileTheWindowGoesOn()
{
    Window w;
    const QByteArray line = "<p class=\"row\">a line of the page</p>\r\n";
    // 400,000 lines of 39 bytes each make a page of 15,600,000 bytes.
    const QString large = w.writeFile(QStringLiteral("large.html"), line.repeated(400'000));
    const QString before = parts(w.main).txtWrite().text();
    // While the file is read, the window's events go on, and the page is still the one it
    // was, with its own name: what reads it meanwhile finds the two together.
    int turns = 0;
    bool asItWas = true;
    QTimer tick;
    // The 1 ms timer can fire only while the event loop runs, so turns above zero proves the
    // window went on handling events during the open.
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, [&] {
        ++turns;
        // On every tick the page must still have no file name and the old text; the name and the
        // text must never be seen out of step.
        asItWas = asItWas && parts(w.main).page().fileName().isEmpty() &&
                  parts(w.main).txtWrite().text() == before;
    });
    tick.start();
    w.messages.answers = {Answer::No};
    w.dialogs.paths = {large};
    parts(w.main).actions().open->trigger();
    tick.stop();
    QVERIFY(turns > 0);
    QVERIFY(asItWas);
    QCOMPARE(parts(w.main).page().fileName(), large);
    // All the bytes are ASCII and the file already ends in CR LF, so the pane's length equals the
    // file's size exactly.
    QCOMPARE(parts(w.main).txtWrite().length(), line.size() * 400'000);
    QVERIFY(parts(w.main).txtWrite().text().startsWith(QString::fromLatin1(line)));
}

QTEST_MAIN(DocumentWindowTest)
#include "tst_document_window.moc"
