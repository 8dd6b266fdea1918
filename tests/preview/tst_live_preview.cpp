/*
 * Checks LivePreview, which writes the pane's text to the preview file and tells the browser view
 * to show it. Fixture builds a pane, page, edit history, preview file and fake view, and connects
 * the preview's refreshed signal to the history as the main window does. A refresh may still be
 * writing after it is asked for, so the tests read the file through onDisk or wait through
 * settled, which both call finishWriting first. The cases cover UPDATE clicks against Auto Update
 * on each change, exact UTF-8 bytes, the notice when writing fails, the redo stack emptied by the
 * first refresh after a redo, several previews sharing a root, and a long random edit run.
 */
#include "FakeBrowserView.h"
#include "Records.h"
#include "history/EditHistory.h"
#include "preview/LivePreview.h"
#include "preview/PreviewFile.h"
#include "BufferPane.h"
#include "text/Page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives "<missing>" when the file cannot be opened, so an absent file never equals expected
// content, not even an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A preview over an in-memory pane, with its file in a private temporary folder.
struct Fixture
{
    // Members are built in declaration order, and dir comes before file, so dir.path() is ready
    // here. With no root given, the preview folder lies in the fixture's own temporary folder;
    // passing a root lets two fixtures share it.
    explicit Fixture(const QString &root = QString())
        : file(root.isEmpty() ? dir.path() + QStringLiteral("/larkspire") : root)
    {
    }
    QTemporaryDir dir;
    BufferPane pane;
    PreviewFile file;
    FakeBrowserView view;
    Page page;
    // Declared after page, and preview after everything it takes, so each is built from members
    // already built.
    EditHistory history{page};
    LivePreview preview{pane, page, file, view};
    // Wired as the main window wires them.
    QMetaObject::Connection wiring = QObject::connect(&preview, &LivePreview::refreshed, &history,
                                                      &EditHistory::previewRefreshed);

    // The file once every refresh asked for has been written and shown.
    QByteArray onDisk()
    {
        // Waits for every pending write, so the bytes read are those of the last refresh asked
        // for.
        preview.finishWriting();
        return readAll(file.path());
    }
    // Waits for the refreshes asked for to reach the view.
    bool settled()
    {
        preview.finishWriting();
        // True once nothing is left writing after the wait.
        return !preview.writing();
    }
};

} // namespace

class LivePreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void refreshWritesTheTextExactly_data();
    void refreshWritesTheTextExactly();
    void autoUpdateOffLeavesTheFileAlone();
    void switchingOnOrOffRefreshesNothing();
    void autoUpdateOnRefreshesOncePerChange();
    void updateRewritesEvenWhenUnchanged();
    void firstRefreshAfterRedoEmptiesTheRedoStack();
    void clearStackEmptiesAnyStack_data();
    void clearStackEmptiesAnyStack();
    void unwritableFileShowsANoticeAndKeepsTheText();
    void refreshTellsTheViewThePagesFile();
    void anotherEditorsRefreshLeavesThisPreviewAlone();
    void everyRefreshWritesTheTextOfItsTime();
};

void LivePreviewTest::refreshWritesTheTextExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // An empty text must give an empty file, not a missing one, which readAll would report as
    // "<missing>".
    QTest::newRow("empty text, empty file") << QString() << QByteArray();
    QTest::newRow("no final line end added")
        << QStringLiteral("<p>a</p>\r\n<p>b</p>") << QByteArray("<p>a</p>\r\n<p>b</p>");
    QTest::newRow("line ends kept as they are")
        << QStringLiteral("a\nb\rc\r\n") << QByteArray("a\nb\rc\r\n");
    // UTF-8 with no byte-order mark: the first bytes written are the text's own.
    QTest::newRow("non-ASCII as UTF-8, no BOM")
        << QStringLiteral("caf\u00e9 \u20ac \U0001F600")
        << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
}

void LivePreviewTest::refreshWritesTheTextExactly()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    Fixture f;
    f.pane.setText(text);
    f.preview.update_Click();
    QCOMPARE(f.onDisk(), bytes);
    // One refresh gives exactly one navigation, to the preview file's own path.
    QCOMPARE(f.view.calls.navigations, QStringList{f.file.path()});
    QVERIFY(f.view.calls.notices.isEmpty());
}

void LivePreviewTest::autoUpdateOffLeavesTheFileAlone()
{
    Fixture f;
    f.pane.setText(QStringLiteral("first"));
    // RefreshPreview writes even with Auto Update off, which is the default here.
    f.preview.RefreshPreview();
    QVERIFY(f.settled());
    // Typing at offset 5, the end of "first", with Auto Update off must leave the file and the
    // view alone.
    f.pane.setSelStart(5);
    f.pane.setSelText(QStringLiteral(" typed"));
    QCOMPARE(f.onDisk(), QByteArray("first"));
    QCOMPARE(f.view.calls.navigations.size(), 1);
    QVERIFY(!f.preview.writing()); // nothing asked for
    f.preview.update_Click();
    QCOMPARE(f.onDisk(), QByteArray("first typed"));
}

void LivePreviewTest::switchingOnOrOffRefreshesNothing()
{
    Fixture f;
    f.preview.auto_update_on_Click();
    // The switches only change the mode: neither one writes the file or navigates.
    QVERIFY(f.preview.autoUpdate());
    f.preview.auto_update_off_Click();
    QVERIFY(!f.preview.autoUpdate());
    QVERIFY(f.view.calls.navigations.isEmpty());
    QVERIFY(!QFile::exists(f.file.path()));
}

void LivePreviewTest::autoUpdateOnRefreshesOncePerChange()
{
    Fixture f;
    f.preview.auto_update_on_Click();
    f.pane.setText(QStringLiteral("<b>x</b>"));
    // A change with Auto Update on asks for a refresh at once, before any wait.
    QVERIFY(f.preview.writing()); // asked for at once
    QCOMPARE(f.onDisk(), QByteArray("<b>x</b>"));
    QCOMPARE(f.view.calls.navigations.size(), 1);
    // Each piece goes in at the caret, which starts at 0 and moves past what was typed, so "a",
    // "b", "c" give "abc" before "<b>x</b>".
    for (const char *piece : {"a", "b", "c"})
        f.pane.setSelText(QString::fromLatin1(piece));
    QCOMPARE(f.onDisk(), QByteArray("abc<b>x</b>"));
    // One navigation for setText and one for each of the three pieces: none are merged, even while
    // writes are pending.
    QCOMPARE(f.view.calls.navigations.size(), 4);
}

void LivePreviewTest::updateRewritesEvenWhenUnchanged()
{
    Fixture f;
    f.pane.setText(QStringLiteral("same"));
    f.preview.update_Click();
    QVERIFY(f.settled());
    // The file is removed so the second click can only pass by writing again, with the text
    // unchanged.
    QFile::remove(f.file.path());
    f.preview.update_Click();
    QCOMPARE(f.onDisk(), QByteArray("same"));
    QCOMPARE(f.view.calls.navigations.size(), 2);
}

void LivePreviewTest::firstRefreshAfterRedoEmptiesTheRedoStack()
{
    Fixture f;
    // After this arrangement the test confirms two redo records and a redo just applied.
    arrangeHistory(f.history, 1, 2, true);
    QCOMPARE(f.history.redoStack().size(), 2);
    QVERIFY(f.history.redoApplied());
    f.preview.update_Click(); // with Auto Update off
    // The refreshed signal wired in the fixture reaches the history: the redo stack is emptied
    // while the undo record stays.
    QVERIFY(!f.history.redoApplied());
    QVERIFY(f.history.redoStack().isEmpty());
    QCOMPARE(f.history.undoStack().size(), 1);

    // Without a redo since, a refresh leaves the history alone.
    arrangeHistory(f.history, 0, 1);
    f.preview.update_Click();
    QCOMPARE(f.history.redoStack().size(), 1);

    // A change with Auto Update on is a refresh too.
    arrangeHistory(f.history, 1, 1, true);
    // Switching Auto Update on does not refresh by itself; the typed "x" is what refreshes and
    // empties the stack.
    f.preview.auto_update_on_Click();
    f.pane.setSelText(QStringLiteral("x"));
    QVERIFY(f.history.redoStack().isEmpty());
    QVERIFY(!f.history.redoApplied());
}

void LivePreviewTest::clearStackEmptiesAnyStack_data()
{
    QTest::addColumn<int>("records");
    // Zero records checks that clearing an already empty stack is fine too.
    for (int n : {0, 1, 2, 5})
        QTest::addRow("%d records", n) << n;
}

void LivePreviewTest::clearStackEmptiesAnyStack()
{
    QFETCH(int, records);
    UndoStack stack;
    for (int i = 0; i < records; ++i)
        stack.append(std::make_shared<EditRecord>());
    EditHistory::ClearStack(stack);
    QVERIFY(stack.isEmpty());
}

void LivePreviewTest::unwritableFileShowsANoticeAndKeepsTheText()
{
    Fixture f;
    f.pane.setText(QStringLiteral("keep me"));
    // Block the folder: a plain file stands where the folder was.
    const QString folder = QFileInfo(f.file.path()).absolutePath();
    // A plain file now stands where the preview folder was, so the preview file can be neither
    // created nor written.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    arrangeHistory(f.history, 1, 1, true);
    f.preview.update_Click();
    // The history is still cleared when the write fails.
    QVERIFY(f.history.redoStack().isEmpty()); // still a refresh as far as the history goes
    QVERIFY(f.settled());
    QVERIFY(f.preview.lastRefreshFailed());
    QCOMPARE(f.view.calls.notices.size(), 1);
    QVERIFY(f.view.calls.notices.first().startsWith(
        QStringLiteral("The preview could not be updated: ")));
    // On failure the view gets one notice with the fixed prefix and no navigation, and the pane's
    // text is untouched.
    QVERIFY(f.view.calls.navigations.isEmpty());
    QCOMPARE(f.pane.text(), QStringLiteral("keep me"));

    // Once the folder is back, the next refresh shows the page again.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkdir(folder));
    f.preview.update_Click();
    QVERIFY(f.settled());
    QVERIFY(!f.preview.lastRefreshFailed());
    // The first successful refresh is the only navigation, and the failure flag is cleared.
    QCOMPARE(f.view.calls.navigations.size(), 1);
    QCOMPARE(f.onDisk(), QByteArray("keep me"));
}

void LivePreviewTest::refreshTellsTheViewThePagesFile()
{
    Fixture f;
    // A placeholder, so a view that is never told shows up as a mismatch with the empty name.
    f.view.calls.pageFile = QStringLiteral("<not told>");
    f.preview.update_Click();
    QVERIFY(f.settled());
    QCOMPARE(f.view.calls.pageFile, QString()); // no file name known: a page without a file

    f.page.setIdentity(PageIdentity::ofFile(f.dir.path() + QStringLiteral("/site/index.html")));
    f.preview.update_Click();
    // Cleared before the write settles; the view still gets the earlier name, so the name is taken
    // when the refresh is asked for.
    f.page.setIdentity({}); // the file is the one at the time of the refresh
    QVERIFY(f.settled());
    QCOMPARE(f.view.calls.pageFile, f.dir.path() + QStringLiteral("/site/index.html"));
    f.preview.update_Click();
    QVERIFY(f.settled());
    QCOMPARE(f.view.calls.pageFile, QString());
}

void LivePreviewTest::anotherEditorsRefreshLeavesThisPreviewAlone()
{
    QTemporaryDir root;
    // Both previews share one root; their files keep separate contents, so each has its own place
    // under it, both named temp.html.
    Fixture first(root.path());
    Fixture second(root.path());
    first.pane.setText(QStringLiteral("<p>first</p>"));
    first.preview.update_Click();
    second.pane.setText(QStringLiteral("<p>second</p>"));
    second.preview.update_Click();
    QCOMPARE(first.onDisk(), QByteArray("<p>first</p>"));
    QCOMPARE(second.onDisk(), QByteArray("<p>second</p>"));
    QCOMPARE(QFileInfo(first.file.path()).fileName(), QStringLiteral("temp.html"));
    QCOMPARE(QFileInfo(second.file.path()).fileName(), QStringLiteral("temp.html"));
}

void LivePreviewTest::everyRefreshWritesTheTextOfItsTime()
{
    // Random edits; the file must follow the text exactly, whether an edit grows, shrinks
    // or rewrites it, whether or not the writes fall behind, and across Auto Update
    // switched off (edits with no refresh, then UPDATE!) and on again.
    Fixture f;
    f.pane.setText(QStringLiteral("<p>start</p>\r\n"));
    f.preview.auto_update_on_Click();
    f.preview.RefreshPreview();
    // Counts every navigation expected, starting with the RefreshPreview above; switching Auto
    // Update on did not refresh.
    int refreshes = 1;
    // A fixed seed gives the same edits on every run, so a failure can be repeated.
    QRandomGenerator random(20261213);
    const QStringList pieces{QStringLiteral("x"), QStringLiteral("\u00e9\u20ac"),
                             QStringLiteral("\r\n"), QStringLiteral("\U0001F600"),
                             QString(300, u'w')};
    for (int step = 0; step < 600; ++step) {
        // In each block of 100 steps, Auto Update is off from step 60 to 79; the UPDATE click at
        // step 80 refreshes once and switches it back on.
        if (step % 100 == 60) {
            f.preview.auto_update_off_Click();
        } else if (step % 100 == 80) {
            f.preview.update_Click();
            ++refreshes;
            QCOMPARE(f.onDisk(), f.pane.text().toUtf8());
            f.preview.auto_update_on_Click();
        }
        const qsizetype length = f.pane.text().size();
        // The caret can go anywhere from 0 to the text's length, the end included.
        f.pane.setSelStart(random.bounded(int(length) + 1));
        // One edit in four selects up to 39 characters to replace; the rest select nothing.
        f.pane.setSelLength(random.bounded(4) == 0 ? random.bounded(40) : 0);
        const QString added =
            random.bounded(3) == 0 ? QString() : pieces.at(random.bounded(int(pieces.size())));
        if (added.isEmpty() && f.pane.selLength() == 0)
            continue;
        f.pane.setSelText(added);
        // Every change refreshes once while Auto Update is on; none do while it is off.
        if (f.preview.autoUpdate())
            ++refreshes;
        // Every 50th step falls where Auto Update is on, so the file must match the text even
        // while writes lag behind.
        if (step % 50 == 0 && f.preview.autoUpdate())
            QCOMPARE(f.onDisk(), f.pane.text().toUtf8());
    }
    // A shorter text checks that the file is cut to the new length, with no tail left from longer
    // texts.
    f.pane.setText(QStringLiteral("short")); // a whole new text, shorter than the file
    ++refreshes;
    QCOMPARE(f.onDisk(), QByteArray("short"));
    QCOMPARE(f.view.calls.navigations.size(), refreshes);
}

QTEST_GUILESS_MAIN(LivePreviewTest)
#include "tst_live_preview.moc"
