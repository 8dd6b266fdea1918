// Nothing lost: the recovery copy of unsaved changes, what a later start offers back, and
// the page's file changed by another program while it is open.
#include "TestWindow.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "document/DocumentCommands.h"
#include "document/RecoveryCopy.h"
#include "document/RecoveryWriter.h"
#include "platform/EditorLock.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using Answer = MessageBoxes::Answer;

namespace {

// A text with every character a page may hold that a careless copy would change.
const QString kAwkward = QStringLiteral("<p>a\r\nb\rc\nd") + QChar(0) + QChar(0xD800) +
                         QChar(0x2028) + QChar(0xFDD0) + QStringLiteral("\u00e9</p>\r\n");

RecoveryCopy copyOf(const QString &folder, const QString &name, const QString &lockPath,
                    const QDateTime &saved, const QString &text)
{
    RecoveryCopy copy;
    copy.path = folder + u'/' + name + QStringLiteral(".recovery");
    copy.lockPath = lockPath;
    copy.page.fileName = folder + QStringLiteral("/") + name + QStringLiteral(".html");
    copy.page.fileTitle = name + QStringLiteral(".html");
    copy.saved = saved;
    copy.text = text;
    return copy;
}

void put(const RecoveryCopy &copy)
{
    writeBytes(copy.path, RecoveryCopies::encode(copy));
}

// A lock held as a running editor holds its own.
struct HeldLock
{
    QString path;
    int fd;
    explicit HeldLock(const QString &p)
        : path(p), fd(::open(p.toLocal8Bit(), O_RDWR | O_CREAT, 0600))
    {
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
    }
    ~HeldLock() { ::close(fd); }
};

struct Window : TestWindow
{
    Window() { showAndWait(); }
    QString copyPath() const
    {
        const QStringList names = QDir(recoveryFolder).entryList({QStringLiteral("*.recovery")});
        return names.size() == 1 ? recoveryFolder + u'/' + names.first() : QString();
    }
    std::optional<RecoveryCopy> copy() const
    {
        const QString path = copyPath();
        return path.isEmpty() ? std::nullopt : RecoveryCopies::read(path);
    }
    void open(const QString &path)
    {
        messages.answers << Answer::No;
        dialogs.paths << path;
        parts(main).actions().open->trigger();
    }
    void type(const QString &text)
    {
        PlainTextPane &pane = parts(main).txtWrite();
        pane.setSelStart(pane.text().size() - 2);
        pane.setSelText(text);
    }
    QFrame *notice() const { return main.findChild<QFrame *>(QStringLiteral("paneNotice")); }
    QString noticeText() const
    {
        return notice()->isVisible() ? notice()->findChild<QLabel *>()->text() : QString();
    }
};

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void copiesLeftAreOfferedNewestFirst_data();
    void copiesLeftAreOfferedNewestFirst();
    void copyKeepsTheTextExactly();
    void writerWritesTheLatestTextFromItsPieces();
    void unsavedChangesKeepACopyUntilSavedOrGivenUp();
    void offeredCopyComesBackAsOneEdit();
    void anLfPageComesBackAsAnLfPage();
    void copyThatCannotBeWrittenIsSaidUntilOneIsWritten();
    void saveAsksBeforeWritingOverAnotherProgramsChange();
    void changeOnDiskOffersReloadThatUndoTakesBack();
};

void RecoveryTest::copiesLeftAreOfferedNewestFirst_data()
{
    // Each copy: its name, then "running", "ended" (lock file left, free) or "gone" (no lock
    // file), or "unreadable"; copies are written a minute apart in the order given.
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("no copy") << QStringList{} << QStringList{};
    QTest::newRow("a running editor's") << QStringList{"a:running"} << QStringList{};
    QTest::newRow("an ended editor's") << QStringList{"a:ended"} << QStringList{"a"};
    QTest::newRow("lock cleared with the runtime folder")
        << QStringList{"a:gone"} << QStringList{"a"};
    QTest::newRow("two, newest first")
        << QStringList{"old:ended", "new:gone"} << QStringList{"new", "old"};
    QTest::newRow("unreadable ones left out")
        << QStringList{"bad:unreadable", "cut:truncated", "good:ended", "live:running"}
        << QStringList{"good"};
}

void RecoveryTest::copiesLeftAreOfferedNewestFirst()
{
    QFETCH(QStringList, copies);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("recovery"));
    QVERIFY(QDir().mkpath(folder));
    std::vector<std::unique_ptr<HeldLock>> held;
    QDateTime saved = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &spec : copies) {
        const QString name = spec.section(u':', 0, 0);
        const QString state = spec.section(u':', 1);
        const QString lock = dir.filePath(name + QStringLiteral(".lock"));
        saved = saved.addSecs(60);
        const RecoveryCopy copy = copyOf(folder, name, lock, saved, kAwkward + name);
        if (state == QStringLiteral("unreadable")) {
            writeBytes(copy.path, "not a copy at all\n");
            continue;
        }
        QByteArray bytes = RecoveryCopies::encode(copy);
        if (state == QStringLiteral("truncated"))
            bytes.chop(3);
        writeBytes(copy.path, bytes);
        if (state == QStringLiteral("running"))
            held.push_back(std::make_unique<HeldLock>(lock));
        else if (state == QStringLiteral("ended"))
            writeBytes(lock, "");
    }
    QStringList offered;
    for (const RecoveryCopy &copy : RecoveryCopies::left(folder, EditorLock::isHeld)) {
        offered << QFileInfo(copy.path).completeBaseName();
        QCOMPARE(copy.text, kAwkward + offered.last());
    }
    QTEST(offered, "offered");
    // Nothing offered or not is touched by looking.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), copies.size());
}

void RecoveryTest::copyKeepsTheTextExactly()
{
    QTemporaryDir dir;
    RecoveryCopy copy =
        copyOf(dir.path(), QStringLiteral("caf\u00e9"), QStringLiteral("/run/x.lock"),
               QDateTime::fromMSecsSinceEpoch(1765000000123), kAwkward);
    copy.page.codePage = CodePage::Windows1252;
    copy.page.disk = {true, 1234, 1765000000123456789, size_t(0xfedcba9876543210)};
    copy.page.lineEnds = LineEnds::Lf;
    put(copy);
    const auto back = RecoveryCopies::read(copy.path);
    QVERIFY(back);
    QCOMPARE(back->text, kAwkward);
    QCOMPARE(back->page, copy.page);
    QCOMPARE(back->saved, copy.saved);
    QCOMPARE(back->lockPath, copy.lockPath);
}

void RecoveryTest::writerWritesTheLatestTextFromItsPieces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.recovery"));
    RecoveryWriter writer(path, QStringLiteral("/run/x.lock"));
    // The pane's text as it keeps it: a large text with the edits near one place apart.
    TextCache cache;
    const QString big(3 * 1000 * 1000, u'x');
    cache.assign(big + kAwkward);
    PageIdentity page{QStringLiteral("/p/a.html"), QStringLiteral("a.html"), CodePage::Utf8, {}};
    QString expected = big + kAwkward;
    for (int i = 0; i < 50; ++i) {
        const qsizetype at = i % 2 ? big.size() : 1000; // in the window and out of it
        cache.replace(at, 1, QString::number(i % 10));
        expected.replace(at, 1, QString::number(i % 10));
        page.fileTitle = QStringLiteral("a%1.html").arg(i);
        writer.write(page, cache.pieces()); // most are passed over
    }
    const QString last = expected;
    // Edits after the last write was asked for do not reach it.
    cache.replace(0, big.size(), QStringLiteral("later"));
    writer.finish();
    const auto copy = RecoveryCopies::read(path);
    QVERIFY(copy);
    QCOMPARE(copy->text.size(), last.size());
    QVERIFY(copy->text == last);
    QCOMPARE(copy->page.fileTitle, QStringLiteral("a49.html"));
    writer.remove();
    writer.finish();
    QVERIFY(!QFile::exists(path));
}

void RecoveryTest::unsavedChangesKeepACopyUntilSavedOrGivenUp()
{
    Window w;
    const QString page = w.writeFile(QStringLiteral("index.html"), "<p>one</p>\r\n");
    w.open(page);
    QTest::qWait(1500);
    QCOMPARE(w.copyPath(), QString()); // opened, nothing changed
    w.type(QStringLiteral(" two"));
    QTRY_VERIFY_WITH_TIMEOUT(w.copy(), 2000);
    QCOMPARE(w.copy()->text, QStringLiteral("<p>one</p> two\r\n"));
    QCOMPARE(w.copy()->page.fileName, page);
    // Later changes reach it too.
    w.type(QStringLiteral(" three"));
    QTRY_COMPARE_WITH_TIMEOUT(w.copy()->text, QStringLiteral("<p>one</p> two three\r\n"), 2000);

    // Save, New answered No, and a confirmed Exit each end the need for it.
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QCOMPARE(readBytes(page), QByteArray("<p>one</p> two three\r\n"));
    QTRY_COMPARE(w.copyPath(), QString());
    w.type(QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT(w.copy(), 2000);
    w.messages.answers = {Answer::No};
    parts(w.main).actions().newPage->trigger();
    QTRY_COMPARE(w.copyPath(), QString());
    w.type(QStringLiteral("y"));
    QTRY_VERIFY_WITH_TIMEOUT(w.copy(), 2000);
    w.messages.answers = {Answer::Cancel};
    parts(w.main).actions().exit->trigger();
    QTest::qWait(100);
    QVERIFY(w.copy()); // still at work
    w.messages.answers = {Answer::No};
    parts(w.main).actions().exit->trigger();
    QTRY_COMPARE(w.copyPath(), QString());
}

void RecoveryTest::offeredCopyComesBackAsOneEdit()
{
    Window w;
    const QString before = parts(w.main).txtWrite().text();
    // One copy from today and one from yesterday: today's says the time alone, an older one
    // its date too. Fixed times keep the texts the same whenever the test runs.
    const QDateTime saved(QDate::currentDate(), QTime(0, 0, 5));
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(23, 59, 30));
    RecoveryCopy copy = copyOf(w.recoveryFolder, QStringLiteral("index"),
                               w.dir.filePath(QStringLiteral("ended.lock")), saved, kAwkward);
    copy.page.codePage = CodePage::Windows1252;
    RecoveryCopy unnamed = copyOf(w.recoveryFolder, QStringLiteral("older"), QString(), yesterday,
                                  QStringLiteral("<p>new</p>"));
    unnamed.page = {};
    put(copy);
    put(unnamed);

    // Newest first; Yes takes it, No lets it go; both copies are gone after.
    w.messages.answers = {Answer::Yes, Answer::No};
    w.main.offerRecovery();
    QCOMPARE(
        w.messages.texts(),
        (QStringList{QStringLiteral("Larkspire found unsaved changes to index.html from 00:00. "
                                    "Recover them?"),
                     QStringLiteral("Larkspire found unsaved changes to a new page from %1 "
                                    "23:59. Recover them?")
                         .arg(QLocale().toString(yesterday.date(), QLocale::ShortFormat))}));
    QCOMPARE(parts(w.main).txtWrite().text(), kAwkward);
    QCOMPARE(parts(w.main).page().fileName(), copy.page.fileName);
    QCOMPARE(parts(w.main).page().codePage(), CodePage::Windows1252);
    QVERIFY(!QFile::exists(copy.path));
    QVERIFY(!QFile::exists(unnamed.path));
    // Recovered text is unsaved text: this editor keeps its own copy of it.
    QTRY_VERIFY_WITH_TIMEOUT(w.copy(), 2000);
    QCOMPARE(w.copy()->text, kAwkward);

    // Save writes it to the file it belongs to, in its code page.
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QCOMPARE(readBytes(copy.page.fileName).left(6), QByteArray("<p>a\r\n"));

    // Undo takes the recovery back as one edit.
    parts(w.main).cmdUndo()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), before);
    QCOMPARE(parts(w.main).page().fileName(), QString());
}

void RecoveryTest::anLfPageComesBackAsAnLfPage()
{
    Window w;
    RecoveryCopy copy = copyOf(w.recoveryFolder, QStringLiteral("index"),
                               w.dir.filePath(QStringLiteral("ended.lock")),
                               QDateTime::currentDateTime(), QStringLiteral("a\nb\n"));
    copy.page.lineEnds = LineEnds::Lf;
    put(copy);
    w.messages.answers = {Answer::Yes};
    w.main.offerRecovery();
    PlainTextPane &pane = parts(w.main).txtWrite();
    QCOMPARE(pane.text(), QStringLiteral("a\nb\n"));
    QTRY_VERIFY_WITH_TIMEOUT(w.copy(), 2000);
    QCOMPARE(w.copy()->page.lineEnds, LineEnds::Lf);
    // A new line and Save are as on the LF page it was.
    pane.setFocus();
    pane.setSelStart(1);
    QTest::keyClick(&pane.widget(), Qt::Key_Return);
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QCOMPARE(readBytes(copy.page.fileName), QByteArray("a\n\nb\n"));
}

void RecoveryTest::copyThatCannotBeWrittenIsSaidUntilOneIsWritten()
{
    TestPlatform fakes;
    QTemporaryDir dir;
    const QString inTheWay = dir.filePath(QStringLiteral("file"));
    writeBytes(inTheWay, "in the way");
    fakes.platform.recoveryFolder = dir.filePath(QStringLiteral("file/recovery"));
    frmMain main(fakes.platform, dir.filePath(QStringLiteral("larkspire")));
    main.show();
    auto *notice = main.findChild<QFrame *>(QStringLiteral("paneNotice"));
    const auto noticeText = [notice] { return notice->findChild<QLabel *>()->text(); };
    const QString said = QStringLiteral("Larkspire cannot keep a recovery copy of your changes: ");
    parts(main).txtWrite().setSelText(QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 3000);
    QVERIFY2(noticeText().startsWith(said), qPrintable(noticeText()));
    QVERIFY(fakes.messages.shown.isEmpty()); // no box per key
    parts(main).txtWrite().setSelText(QStringLiteral("b"));
    QTest::qWait(1500);
    QVERIFY(fakes.messages.shown.isEmpty());
    QCOMPARE(parts(main).txtWrite().text().left(2), QStringLiteral("ab"));

    // Once a copy is written again the notice goes; a later failure says so again.
    QVERIFY(QFile::remove(inTheWay));
    parts(main).txtWrite().setSelText(QStringLiteral("c"));
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 3000);
    const QStringList copies =
        QDir(fakes.platform.recoveryFolder).entryList({QStringLiteral("*.recovery")});
    QCOMPARE(copies.size(), 1);
    const QString copyPath = fakes.platform.recoveryFolder + u'/' + copies.first();
    QVERIFY(QFile::remove(copyPath));
    QVERIFY(QDir().mkdir(copyPath)); // a folder where the copy goes
    parts(main).txtWrite().setSelText(QStringLiteral("d"));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 3000);
    QVERIFY2(noticeText().startsWith(said), qPrintable(noticeText()));
    QVERIFY(fakes.messages.shown.isEmpty());
}

void RecoveryTest::saveAsksBeforeWritingOverAnotherProgramsChange()
{
    Window w;
    const QString page = w.writeFile(QStringLiteral("index.html"), "<p>one</p>\r\n");
    w.open(page);
    w.type(QStringLiteral("mine"));
    const QString question = QStringLiteral(
        "index.html was changed by another program since you opened it. Save your version "
        "over it?");

    // Touched with the same bytes: not a change.
    {
        QFile touched(page);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                    QFileDevice::FileModificationTime));
    }
    w.messages.answers = {Answer::Ok};
    parts(w.main).actions().save->trigger();
    QVERIFY(!w.messages.texts().contains(question));
    QCOMPARE(readBytes(page), QByteArray("<p>one</p>mine\r\n"));

    // Other bytes of the same length: No leaves file and text alone; Yes writes.
    writeBytes(page, "<p>two</p>xxxx\r\n");
    w.messages.shown.clear();
    w.messages.answers = {Answer::No};
    parts(w.main).actions().save->trigger();
    QCOMPARE(w.messages.texts(), QStringList{question});
    QCOMPARE(readBytes(page), QByteArray("<p>two</p>xxxx\r\n"));
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>one</p>mine\r\n"));
    w.messages.answers = {Answer::Yes, Answer::Ok};
    parts(w.main).actions().save->trigger();
    QCOMPARE(readBytes(page), QByteArray("<p>one</p>mine\r\n"));

    // A file deleted meanwhile is written again without a question.
    QVERIFY(QFile::remove(page));
    w.messages.shown.clear();
    parts(w.main).actions().save->trigger();
    QCOMPARE(w.messages.texts(),
             QStringList{QStringLiteral("Your file has been saved as index.html")});
    QCOMPARE(readBytes(page), QByteArray("<p>one</p>mine\r\n"));
}

void RecoveryTest::changeOnDiskOffersReloadThatUndoTakesBack()
{
    Window w;
    const QString page = w.writeFile(QStringLiteral("index.html"), "<p>one</p>\r\n");
    w.open(page);
    QCOMPARE(w.noticeText(), QString());

    // Replaced by a rename, as many programs save: the watch is lost, the change still seen.
    writeBytes(page + QStringLiteral(".new"), "<p>theirs</p>\r\n");
    QVERIFY(::rename(QFile::encodeName(page + QStringLiteral(".new")).constData(),
                     QFile::encodeName(page).constData()) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.noticeText(),
                              QStringLiteral("index.html was changed by another program."), 5000);
    // With changes of its own, the page says what Reload costs.
    w.type(QStringLiteral("mine"));
    QCOMPARE(w.noticeText(), QStringLiteral("index.html was changed by another program. Reload "
                                            "discards your unsaved changes."));

    auto *reload = w.notice()->findChild<QPushButton *>();
    QCOMPARE(reload->text(), QStringLiteral("Reload"));
    reload->click();
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>theirs</p>\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(w.noticeText(), QString(), 5000);
    QTRY_COMPARE(w.copyPath(), QString()); // nothing unsaved now

    // Undo brings the text before Reload back, and with it the word that the file differs.
    parts(w.main).cmdUndo()->click();
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("<p>one</p>mine\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.noticeText().isEmpty(), 5000);

    // A change written in place is seen as well.
    parts(w.main).cmdRedo()->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.noticeText(), QString(), 5000);
    writeBytes(page, "<p>third</p>\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(!w.noticeText().isEmpty(), 5000);
}

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
