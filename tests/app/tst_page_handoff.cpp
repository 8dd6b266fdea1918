/*
 * Drives the main window through the ways a page arrives from outside: a path given at start, a
 * file or text dropped onto the source or preview pane, and a link in the preview handed to the
 * desktop. Each test builds a fresh Window, whose doubles for message boxes, dialogs, the preview
 * and the launcher record what the window asked of them. The test then checks the source text, the
 * page's file state, the undo history and those records. Answers to message boxes are set on the
 * double before the action that asks for them.
 */
#include "TestWindow.h"
#include "WindowParts.h"
#include "app/InitialPage.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using Answer = MessageBoxes::Answer;

namespace {

struct Window : TestWindow
{
    // Constructing shows the window and waits, so the events and clicks that follow reach a window
    // that is on screen.
    Window() { showAndWait(); }
    // The edit widget under the source pane; drops go to its viewport, and its cursorRect gives
    // points in the same coordinates.
    SourceEdit &sourceWidget() const { return parts(main).txtWrite().widget(); }
    // Drags mime onto target at pos and drops it there, as the window system delivers it.
    void drop(QWidget *target, const QPoint &pos, QMimeData *mime)
    {
        // The enter goes first, as in a real drag, so the target sees the data before the drop
        // that uses it.
        QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // An unaccepted drop means the target refused the data, and the test stops here.
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents(); // the open runs once the drop has returned
    }
};

} // namespace

class PageHandoffTest : public QObject
{
    Q_OBJECT
private slots:
    void commandLinePageOpensAsFileOpen();
    void commandLinePageThatCannotBeRead_data();
    void commandLinePageThatCannotBeRead();
    void droppedFileOpensAfterTheQuestion_data();
    void droppedFileOpensAfterTheQuestion();
    void droppedTextIsOnePaste();
    void linkTheDesktopCannotOpenSaysSo();
};

// The file holds one byte that is not valid UTF-8, so the page is read as Windows-1252 and
// compares equal to the same character in Unicode; its single Lf ending becomes the page's line
// ends.
void PageHandoffTest::commandLinePageOpensAsFileOpen()
{
    Window w;
    const QString page = w.writeFile(QStringLiteral("legacy.html"), "<p>caf\xe9</p>\n");
    // Counted before opening, so the later check counts only the refreshes this open causes.
    const int navigationsBefore = int(w.preview->calls.navigations.size());
    w.main.openAtStart(page);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>caf\u00e9</p>\n"));
    QCOMPARE(parts(w.main).page().fileName(), page);
    QCOMPARE(parts(w.main).page().fileTitle(), QStringLiteral("legacy.html"));
    QCOMPARE(parts(w.main).page().codePage(), CodePage::Windows1252);
    QCOMPARE(parts(w.main).page().lineEnds(), LineEnds::Lf);
    QVERIFY(w.messages.shown.isEmpty()); // no "Save your file?" over the initial page
    // The preview shows the page, in its code page, with one refresh.
    QCOMPARE(w.previewBytes(), QByteArray("<p>caf\xe9</p>\n"));
    // Exactly one more navigation: setting the text and naming the file do not each refresh the
    // preview.
    QCOMPARE(w.preview->calls.navigations.size(), navigationsBefore + 1);
    QCOMPARE(w.preview->calls.encoding, QStringLiteral("windows-1252"));
    // The history is as after File > Open: one whole-page record that Undo takes back.
    QCOMPARE(parts(w.main).history().undoStack().size(), 1);
    // Undo restores the initial page and clears the file name, so the one record holds the whole
    // previous state.
    parts(w.main).cmdUndo()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), initialPage());
    QVERIFY(parts(w.main).page().fileName().isEmpty());
}

// Each row names a path in the test directory that cannot be read and the reason the warning is
// expected to give.
void PageHandoffTest::commandLinePageThatCannotBeRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.html"
                             << "No such file or directory";
    QTest::newRow("a folder") << "."
                              << "Is a directory";
}

void PageHandoffTest::commandLinePageThatCannotBeRead()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Window w;
    // The name is made absolute in the test directory, so "." is the directory itself.
    const QString page = QDir(w.dir.path()).absoluteFilePath(name);
    w.main.openAtStart(page);
    // A failed read replaces nothing and adds no undo record.
    QCOMPARE(parts(w.main).txtWrite().text(), initialPage());
    QVERIFY(parts(w.main).page().fileName().isEmpty());
    QVERIFY(parts(w.main).history().undoStack().isEmpty());
    // The warning shows the cleaned path, so a trailing "/." is dropped before the reason.
    QCOMPARE(
        w.messages.texts(),
        QStringList{
            QStringLiteral("Larkspire could not open %1: %2.").arg(QDir::cleanPath(page), reason)});
    QCOMPARE(w.messages.shown.first().icon, MessageBoxes::Icon::Warning);
}

// Rows pair where the file lands with the answer to "Save your file?": No discards the unsaved
// text and opens the file, while Cancel leaves everything as it was.
void PageHandoffTest::droppedFileOpensAfterTheQuestion_data()
{
    QTest::addColumn<bool>("onPreview");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("source pane, No: opens") << false << int(Answer::No) << true;
    QTest::newRow("source pane, Cancel: nothing changes") << false << int(Answer::Cancel) << false;
    QTest::newRow("preview, No: opens") << true << int(Answer::No) << true;
}

void PageHandoffTest::droppedFileOpensAfterTheQuestion()
{
    QFETCH(bool, onPreview);
    QFETCH(int, answer);
    QFETCH(bool, opens);
    Window w;
    const QString page = w.writeFile(QStringLiteral("dropped.html"), "<p>dropped</p>\r\n");
    // Unsaved text makes the window ask before replacing it.
    parts(w.main).txtWrite().setText(QStringLiteral("unsaved"));
    w.messages.answers = {Answer(answer)};
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(page)});
    // On the preview the browser widget itself takes the drop; on the source pane it is the edit
    // widget's viewport.
    QWidget *target = onPreview ? static_cast<QWidget *>(&parts(w.main).WebBrowser1())
                                : w.sourceWidget().viewport();
    w.drop(target, QPoint(10, 10), mime);
    // Deleted only after drop has returned, since both events point at this data.
    delete mime;

    QCOMPARE(w.messages.shown.size(), 1);
    QCOMPARE(w.messages.shown.first().title, QStringLiteral("Save your file?"));
    QCOMPARE(parts(w.main).txtWrite().text(),
             opens ? QStringLiteral("<p>dropped</p>\r\n") : QStringLiteral("unsaved"));
    QCOMPARE(parts(w.main).page().fileName(), opens ? page : QString());
    QVERIFY(w.dialogs.asked.isEmpty()); // no Open dialog: the drop named the file
}

void PageHandoffTest::droppedTextIsOnePaste()
{
    Window w;
    parts(w.main).txtWrite().setText(QStringLiteral("<p>one</p>"));
    // Clearing after setText leaves the drop as the only record on the undo stack.
    parts(w.main).history().ClearHistory();
    // The point after "<p>", found from where the widget draws it.
    QTextCursor at = w.sourceWidget().textCursor();
    // Position 3 is just after "<p>" in "<p>one</p>", and the centre of the caret rectangle there
    // is where the text is dropped.
    at.setPosition(3);
    const QPoint pos = w.sourceWidget().cursorRect(at).center();
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("two\nlines "));
    w.drop(w.sourceWidget().viewport(), pos, mime);
    delete mime;

    // The dropped newline becomes CRLF, and the text goes in before "one" as one paste that a
    // single Undo removes.
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>two\r\nlines one</p>"));
    QCOMPARE(parts(w.main).history().undoStack().size(), 1);
    QCOMPARE(parts(w.main).history().undoStack().first()->ModifyType, EditKind::PasteText);
    parts(w.main).cmdUndo()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>one</p>"));
}

// The first click reaches the launcher with no message; with the launcher set to fail, the same
// click gives one warning naming the link as written, space and all.
void PageHandoffTest::linkTheDesktopCannotOpenSaysSo()
{
    Window w;
    const QUrl url(QStringLiteral("https://example.org/a page"));
    emit w.preview->externalLinkClicked(url);
    QCOMPARE(w.launcher.opened, QList<QUrl>{url});
    QVERIFY(w.messages.shown.isEmpty());
    w.launcher.fails = true;
    emit w.preview->externalLinkClicked(url);
    QCOMPARE(w.messages.texts(),
             QStringList{"Larkspire could not open https://example.org/a page: the desktop has "
                         "no program for it (xdg-open)."});
    QCOMPARE(w.messages.shown.first().icon, MessageBoxes::Icon::Warning);
}

QTEST_MAIN(PageHandoffTest)
#include "tst_page_handoff.moc"
