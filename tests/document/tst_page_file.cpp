/*
 * Tests PageFile::ReadTextFile and WriteTextFile directly: how reads treat line ends and code
 * pages, that opening and saving gives back the same bytes, and that a failed save leaves the old
 * file whole. Cases that need another user run this same binary again through setpriv as uid
 * 65534, running only the saveAsUser slot, and pass the path, text size, expected error and
 * file-size limit in environment variables. SaveAsNobody starts that child and records whether it
 * exited 0. Full-disk cases run in a namespace through RUN_ON_SMALL_DISK, mount a small tmpfs or
 * ext4 disk, and unmount it before their checks.
 */
#include "SmallDisk.h"
#include "TestFiles.h"
#include "document/PageFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Runs this test's saveAsUser as nobody on path (as root every folder is writable): a save of
// the page "new", or of size characters, that must fail with error (succeed when error is
// empty). fileSizeLimit, when given, is the largest file the save may write.
struct SaveAsNobody
{
    // True only when the child finished within 20 s and exited with code 0.
    bool passed = false;
    // The child's standard output followed by its standard error, shown as the failure message.
    QByteArray output;

    explicit SaveAsNobody(const QString &path, int size = 0, const QString &error = QString(),
                          int fileSizeLimit = 0)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LARKSPIRE_SAVE_AS_USER"), path);
        env.insert(QStringLiteral("LARKSPIRE_SAVE_SIZE"), QString::number(size));
        env.insert(QStringLiteral("LARKSPIRE_SAVE_ERROR"), error);
        env.insert(QStringLiteral("LARKSPIRE_SAVE_LIMIT"), QString::number(fileSizeLimit));
        env.insert(QStringLiteral("HOME"), QFileInfo(path).absolutePath());
        child.setProcessEnvironment(env);
        // setpriv sets the real and effective user and group to 65534 and drops all supplementary
        // groups, then runs this test executable with only the saveAsUser slot.
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("saveAsUser")});
        // If the child runs past 20 s it is killed and then waited for, so it cannot be left
        // running.
        const bool finished = child.waitForFinished(20000);
        if (!finished) {
            child.kill();
            child.waitForFinished();
        }
        output = child.readAllStandardOutput() + child.readAllStandardError();
        if (!finished)
            output.prepend("the save did not finish in 20 s\n");
        // A child whose slot was skipped also exits 0; this is why fullDiskInPlaceInNamespace also
        // looks for SKIP in the output.
        passed = finished && child.exitCode() == 0;
    }
};

bool canSaveAsNobody()
{
    // Root is needed for the chown and mknod calls and for switching to another user, and setpriv
    // must be on the PATH.
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// A name of exactly bytes bytes in UTF-8, ending in ".html"; with wide, made of two-byte
// characters where it can be.
QString nameOfBytes(int bytes, bool wide)
{
    QString name;
    // Five bytes are kept for ".html"; for example, 255 bytes with wide gives 125 two-byte
    // characters and no 'n', while 249 without wide gives 244 'n'.
    int left = bytes - 5;
    for (; wide && left >= 2; left -= 2)
        name += QChar(u'\u00e9');
    name += QString(left, u'n');
    return name + QStringLiteral(".html");
}

} // namespace

class PageFileTest : public QObject
{
    Q_OBJECT
private slots:
    void readLineRules_data();
    void readLineRules();
    void roundTrip_data();
    void roundTrip();
    void unwritablePlacesLeaveTheOldFileWhole();
    void unreadableFilesFail();
    void fileThatReportsNoSizeReadsToTheEnd();
    void writableFileInReadOnlyFolder();
    void saveAsUser();
    void notARegularFileIsNeverWritten_data();
    void notARegularFileIsNeverWritten();
    void namesUpToTheLimitSave_data();
    void namesUpToTheLimitSave();
    void failedWriteInPlacePutsTheOldBytesBack();
    void readOnlyFolder();
    void fullDisk();
    void fullDiskInNamespace();
    void fullDiskInPlace_data();
    void fullDiskInPlace();
    void fullDiskInPlaceInNamespace_data();
    void fullDiskInPlaceInNamespace();
};

void PageFileTest::readLineRules_data()
{
    // Each row gives a file's bytes, the text ReadTextFile must return and the line-end style it
    // must report.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnds>("lineEnds");
    // The empty file is the only one that gains no line end when read, and it counts as CR LF.
    QTest::newRow("empty file") << QByteArray() << "" << LineEnds::CrLf;
    QTest::newRow("CR LF lines come back unchanged") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n"
                                                     << LineEnds::CrLf;
    QTest::newRow("no final line end gets one") << QByteArray("a\r\nb") << "a\r\nb\r\n"
                                                << LineEnds::CrLf;
    QTest::newRow("LF file is read as it is") << QByteArray("a\nb\n") << "a\nb\n" << LineEnds::Lf;
    QTest::newRow("LF file without a final LF gains one") << QByteArray("a\nb") << "a\nb\n"
                                                          << LineEnds::Lf;
    QTest::newRow("a single LF") << QByteArray("\n") << "\n" << LineEnds::Lf;
    // A file is LF only when it has no CR; here, once a CR LF is present, the LF is an ordinary
    // character and the final line gains CR LF.
    QTest::newRow("mixed: LF is an ordinary character")
        << QByteArray("a\nb\r\nc") << "a\nb\r\nc\r\n"
        << LineEnds::CrLf;
    QTest::newRow("lone CR becomes CR LF") << QByteArray("a\rb") << "a\r\nb\r\n" << LineEnds::CrLf;
    // A lone CR becomes CR LF and, as in the mixed row, makes the whole file CR LF, so the LF
    // lines stay as they are and a CR LF is added at the end.
    QTest::newRow("lone CR beside LF lines") << QByteArray("a\rb\nc\n") << "a\r\nb\nc\n\r\n"
                                             << LineEnds::CrLf;
    QTest::newRow("no line end at all") << QByteArray("abc") << "abc\r\n" << LineEnds::CrLf;
    QTest::newRow("CR at the very end") << QByteArray("a\r") << "a\r\n" << LineEnds::CrLf;
    QTest::newRow("blank lines kept") << QByteArray("\r\n\r\n") << "\r\n\r\n" << LineEnds::CrLf;
    QTest::newRow("NUL bytes are characters")
        << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\n")
        << LineEnds::CrLf;
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n") << QStringLiteral("caf\u00e9\r\n")
                           << LineEnds::CrLf;
    // Bytes that are not valid UTF-8 make the whole file Windows-1252, which reads 0xE9 as U+00E9
    // and 0x80 as the euro sign.
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("caf\xe9 \x80\r\n") << QStringLiteral("caf\u00e9 \u20ac\r\n")
        << LineEnds::CrLf;
    QTest::newRow("Windows-1252 LF file")
        << QByteArray("caf\xe9\n") << QStringLiteral("caf\u00e9\n") << LineEnds::Lf;
    // A UTF-8 lead byte with nothing after it also makes the whole file Windows-1252.
    QTest::newRow("incomplete sequence at the end: Windows-1252")
        << QByteArray("ok \xc3") << QStringLiteral("ok \u00c3\r\n") << LineEnds::CrLf;
    QTest::newRow("BOM kept as a character")
        << QByteArray("\xef\xbb\xbfhi") << QStringLiteral("\ufeffhi\r\n") << LineEnds::CrLf;
}

void PageFileTest::readLineRules()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    // writeBytes and readBytes come from TestFiles and move raw bytes to and from the file.
    writeBytes(path, bytes);
    QString error;
    const auto loaded = PageFile::ReadTextFile(path, &error);
    // A failed read returns nothing and puts the reason in error; the checks below need a result.
    QVERIFY(loaded);
    QTEST(loaded->text, "text");
    QTEST(loaded->lineEnds, "lineEnds");
}

void PageFileTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    // Open then save: a file that ends with a line end comes back byte for byte; one that
    // does not gains exactly one CR LF.
    QTest::newRow("CR LF") << QByteArray("<p>\r\n</p>\r\n") << QByteArray("<p>\r\n</p>\r\n");
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("LF file") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
    QTest::newRow("LF file without a final LF") << QByteArray("a\nb") << QByteArray("a\nb\n");
    QTest::newRow("LF blank lines at the end") << QByteArray("a\n\n\n") << QByteArray("a\n\n\n");
    QTest::newRow("mixed: lone LF survives") << QByteArray("a\nb\r\n") << QByteArray("a\nb\r\n");
    // In a CR LF file the final LF is no line end, so the save adds a CR LF after it.
    QTest::newRow("mixed: final LF is no line end")
        << QByteArray("a\r\nb\n") << QByteArray("a\r\nb\n\r\n");
    QTest::newRow("lone CR becomes CR LF") << QByteArray("a\rb\r\n") << QByteArray("a\r\nb\r\n");
    QTest::newRow("no line end at all") << QByteArray("abc") << QByteArray("abc\r\n");
    QTest::newRow("blank lines at the end") << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\n");
    // Reading an empty file gives empty text, but saving it writes a single CR LF.
    QTest::newRow("empty") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("NUL bytes") << QByteArray("\0x\0", 3) << QByteArray("\0x\0\r\n", 5);
    QTest::newRow("UTF-8") << QByteArray("\xe2\x82\xac\r\n") << QByteArray("\xe2\x82\xac\r\n");
    QTest::newRow("Windows-1252 stays Windows-1252")
        << QByteArray("\x80\xe9\x81\x9d\r\n") << QByteArray("\x80\xe9\x81\x9d\r\n");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbfx\r\n")
                               << QByteArray("\xef\xbb\xbfx\r\n");
}

void PageFileTest::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeBytes(path, bytes);
    QString error;
    const auto loaded = PageFile::ReadTextFile(path, &error);
    QVERIFY(loaded);
    QVERIFY(
        PageFile::WriteTextFile(path, loaded->text, loaded->codePage, loaded->lineEnds, &error));
    QTEST(readBytes(path), "saved");
    // Opening and saving again changes nothing more.
    for (int i = 0; i < 10; ++i) {
        const auto again = PageFile::ReadTextFile(path, &error);
        QVERIFY(again);
        QVERIFY(
            PageFile::WriteTextFile(path, again->text, again->codePage, again->lineEnds, &error));
    }
    QTEST(readBytes(path), "saved");
}

void PageFileTest::unwritablePlacesLeaveTheOldFileWhole()
{
    QTemporaryDir dir;
    QString error;
    // An empty path, a path inside a missing folder and the path of a folder must all fail.
    QVERIFY(!PageFile::WriteTextFile(QString(), QStringLiteral("x"), CodePage::Utf8, LineEnds::CrLf,
                                     &error));
    QVERIFY(!PageFile::WriteTextFile(dir.filePath(QStringLiteral("missing/page.html")),
                                     QStringLiteral("x"), CodePage::Utf8, LineEnds::CrLf, &error));
    QVERIFY(!PageFile::WriteTextFile(dir.path(), QStringLiteral("x"), CodePage::Utf8,
                                     LineEnds::CrLf, &error));
    // The failed write to the folder's own path must leave the folder in place.
    QVERIFY(QDir(dir.path()).exists());

    // A character Windows-1252 cannot hold is written as a numeric reference.
    const QString path = dir.filePath(QStringLiteral("legacy.html"));
    // U+2603 and U+1F600 cannot be written in Windows-1252, so they become decimal references
    // (9731 and 128512), while the euro sign becomes its single byte.
    QVERIFY(PageFile::WriteTextFile(path, QStringLiteral("\u2603 \U0001F600 \u20ac"),
                                    CodePage::Windows1252, LineEnds::CrLf, &error));
    QCOMPARE(readBytes(path), QByteArray("&#9731; &#128512; \x80\r\n"));
}

void PageFileTest::unreadableFilesFail()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!PageFile::ReadTextFile(dir.filePath(QStringLiteral("nope.html")), &error));
    // error carries the system's text for the reason, as shown here and below.
    QCOMPARE(error, QStringLiteral("No such file or directory"));
    QVERIFY(!PageFile::ReadTextFile(QString(), &error));
    QVERIFY(!PageFile::ReadTextFile(dir.path(), &error));
    QCOMPARE(error, QStringLiteral("Is a directory"));

    // A FIFO with no writer is refused at once instead of blocking the window.
    const QString fifo = dir.filePath(QStringLiteral("pipe.html"));
    // Opening a FIFO that no process writes to would normally wait; the read must refuse it and
    // return within 5 s.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!PageFile::ReadTextFile(fifo, &error));
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(error, QStringLiteral("Not a regular file"));
}

void PageFileTest::fileThatReportsNoSizeReadsToTheEnd()
{
    // Files in /proc report a size of 0 and still have contents.
    QString error;
    // The text read from /proc/self/status must be non-empty although its size is reported as 0.
    const auto loaded = PageFile::ReadTextFile(QStringLiteral("/proc/self/status"), &error);
    QVERIFY2(loaded, qPrintable(error));
    QVERIFY(loaded->text.startsWith(QStringLiteral("Name:")));
    QVERIFY(loaded->text.contains(QStringLiteral("\nPid:")));
}

void PageFileTest::writableFileInReadOnlyFolder()
{
    // As root every folder is writable: the save runs as nobody, in a folder nobody may
    // not write, on a file nobody owns.
    if (!canSaveAsNobody())
        QSKIP("needs root and setpriv (util-linux) to save as another user");
    QTemporaryDir dir;
    // With mode 0755, 65534 can enter the folder but cannot create files in it, so the save can
    // only write over the file itself.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeBytes(path, "old page, a longer one\r\n");
    // The file belongs to 65534, so the child may open it for writing.
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);

    const SaveAsNobody save(path);
    QVERIFY2(save.passed, save.output.constData());
    // The old text was longer, so this also checks that the file was cut to the new length.
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
}

void PageFileTest::saveAsUser()
{
    // Set only by SaveAsNobody; run directly, this slot skips.
    const QString path = qEnvironmentVariable("LARKSPIRE_SAVE_AS_USER");
    if (path.isEmpty())
        QSKIP("runs inside the tests that save as nobody");
    // The folder must not be writable by this user, otherwise the save would not have to write in
    // place.
    QVERIFY(!QFileInfo(QFileInfo(path).absolutePath()).isWritable());
    // SIGXFSZ is ignored so that a write past the limit fails with an error the save can report
    // instead of ending the process.
    if (const int limit = qEnvironmentVariableIntValue("LARKSPIRE_SAVE_LIMIT"); limit > 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending us
        // Soft and hard limits are set to the same number of bytes.
        const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &fileSize) == 0);
    }
    const int size = qEnvironmentVariableIntValue("LARKSPIRE_SAVE_SIZE");
    // A size of 0 means the page "new"; otherwise the page is that many 'n' characters.
    const QString text = size == 0 ? QStringLiteral("new") : QString(size, u'n');
    const QString expected = qEnvironmentVariable("LARKSPIRE_SAVE_ERROR");
    QString error;
    bool oldFileKept = false;
    const bool written =
        PageFile::WriteTextFile(path, text, CodePage::Utf8, LineEnds::CrLf, &error, &oldFileKept);
    if (expected.isEmpty()) {
        QVERIFY2(written, qPrintable(error));
        return;
    }
    // The save fails and says why, the file as it was.
    QVERIFY(!written);
    QCOMPARE(error, expected);
    QVERIFY(oldFileKept);
}

void PageFileTest::notARegularFileIsNeverWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inPlace"); // saved as nobody, in a folder nobody may not write
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("FIFO written in place") << "fifo" << true;
    QTest::newRow("link to a device") << "device" << false;
}

void PageFileTest::notARegularFileIsNeverWritten()
{
    // Another program put something else in the page's place: the save says so at once
    // instead of waiting for a reader, and leaves it as it is.
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    // Only the in-place row needs another user.
    if (inPlace && !canSaveAsNobody())
        QSKIP("needs root and setpriv (util-linux) to save as another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString path = dir.filePath(QStringLiteral("page.html"));
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"fifo") {
        // The FIFO belongs to 65534, so the child can reach it as the file it writes over.
        QVERIFY(::mkfifo(native.constData(), 0666) == 0);
        QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
    } else {
        // A device of the test's own (the null device), so a save through the link could
        // never replace the system's.
        const QString device = dir.filePath(QStringLiteral("null"));
        // The character device 1,3 is made inside the temporary folder; where mknod is refused the
        // row is skipped.
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here");
        // The page's path is a symbolic link to that device.
        QVERIFY(QFile::link(device, path));
    }
    QElapsedTimer timer;
    timer.start();
    if (inPlace) {
        const SaveAsNobody save(path, 0, QStringLiteral("Not a regular file"));
        QVERIFY2(save.passed, save.output.constData());
    } else {
        QString error;
        QVERIFY(!PageFile::WriteTextFile(path, QStringLiteral("new"), CodePage::Utf8,
                                         LineEnds::CrLf, &error));
        QCOMPARE(error, QStringLiteral("Not a regular file"));
    }
    // The save must end within 10 s instead of waiting for a FIFO reader or writer.
    QVERIFY(timer.elapsed() < 10000);
    struct stat st
    {
    };
    // lstat looks at the entry itself, which must still be the FIFO or the link and not a replaced
    // file.
    QVERIFY(::lstat(native.constData(), &st) == 0);
    QVERIFY(kind == u"fifo" ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    // stat follows the link, which must still lead to the character device.
    QVERIFY(::stat(native.constData(), &st) == 0);
    QVERIFY(kind == u"fifo" ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
    // Nothing left beside it.
    QStringList expected{QStringLiteral("page.html")};
    if (kind != u"fifo")
        expected.prepend(QStringLiteral("null"));
    // Only the page's entry and, for the link, the device remain: no temporary or partial file was
    // left.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             expected);
}

void PageFileTest::namesUpToTheLimitSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    for (const bool exists : {false, true}) {
        const char *what = exists ? "over a file" : "new file";
        // The temporary name is seven bytes longer: 248 + 7 = 255 bytes still fits a name limit of
        // 255, while 249 + 7 = 256 does not, and 255 is the longest name such a limit allows.
        for (const int bytes : {248, 249, 255}) {
            QTest::addRow("%s, %d bytes", what, bytes) << nameOfBytes(bytes, false) << exists;
        }
        QTest::addRow("%s, 255 bytes of two-byte characters", what)
            << nameOfBytes(255, true) << exists;
    }
}

void PageFileTest::namesUpToTheLimitSave()
{
    // The save file's temporary name is seven bytes longer than the file's; a name the file
    // system takes must save all the same, as a whole file, with nothing left beside it.
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (exists) {
        writeBytes(path, "the old page, longer than the new one\r\n");
        // An uncommon mode, 0640, so the check after the save shows whether the mode was kept.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    }
    QString error;
    QVERIFY2(PageFile::WriteTextFile(path, QStringLiteral("new"), CodePage::Utf8, LineEnds::CrLf,
                                     &error),
             qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("new\r\n"));
    // The folder must hold only the saved file, with no temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{name});
    if (exists) {
        // The file keeps its mode, as a save file keeps it.
        struct stat st
        {
        };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        // Masking with 07777 drops the file-type bits and compares only permissions and the
        // special bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
}

void PageFileTest::failedWriteInPlacePutsTheOldBytesBack()
{
    // The write fails part way (past the largest file the user may write), after the first
    // bytes went over the old ones: they are put back, and the file keeps its length.
    if (!canSaveAsNobody())
        QSKIP("needs root and setpriv (util-linux) to save as another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString path = dir.filePath(QStringLiteral("page.html"));
    const QByteArray old("<p>the old page</p>\r\n");
    writeBytes(path, old);
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    // 10,000 characters go past the 4096-byte limit, so the write fails part way with "File too
    // large"; the child checks the error and oldFileKept.
    const SaveAsNobody save(path, 10000, QStringLiteral("File too large"), 4096);
    QVERIFY2(save.passed, save.output.constData());
    // The file must hold the 21 old bytes again, at its old length.
    QCOMPARE(readBytes(path), old);
}

void PageFileTest::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeBytes(path, "old page\r\n");
    // As root, mode bits stop nothing: make the folder read-only with a bind mount.
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1'")
                               .arg(dir.path())}) != 0)
        QSKIP("mount refused here: cannot make a read-only folder");
    QString error;
    const bool written = PageFile::WriteTextFile(path, QStringLiteral("new"), CodePage::Utf8,
                                                 LineEnds::CrLf, &error);
    // The mount is undone before the checks, so a failure cannot leave it in place.
    QProcess::execute(QStringLiteral("umount"), {dir.path()});
    QVERIFY(!written);
    // Only the presence of an error is checked, not its text.
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old page\r\n"));
}

void PageFileTest::fullDisk()
{
    RUN_ON_SMALL_DISK("fullDiskInNamespace");
}

void PageFileTest::fullDiskInNamespace()
{
    if (!SmallDisk::inNamespace())
        QSKIP("runs inside fullDisk's namespace");
    QTemporaryDir dir;
    if (!SmallDisk::mount(dir.path(), QStringLiteral("64k")))
        QSKIP("mount refused here: cannot make a small disk");
    const QString path = dir.path() + QStringLiteral("/page.html");
    const QByteArray old(20000, 'o');
    writeBytes(path, old);
    QString error;
    bool oldFileKept = false;
    // The old 20,000 bytes and a new 60,002-byte file (60,000 characters plus CR LF) cannot both
    // fit on a 64k disk.
    const bool written = PageFile::WriteTextFile(path, QString(60000, u'n'), CodePage::Utf8,
                                                 LineEnds::CrLf, &error, &oldFileKept);
    const QByteArray after = readBytes(path);
    // The file is read back before the disk is unmounted, then the checks run.
    SmallDisk::unmount(dir.path());
    QVERIFY(!written);
    QCOMPARE(after, old);
    QVERIFY(oldFileKept);
    QCOMPARE(error, QStringLiteral("No space left on device"));
}

void PageFileTest::fullDiskInPlace_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("tmpfs") << "tmpfs";
    QTest::newRow("ext4") << "ext4";
}

void PageFileTest::fullDiskInPlace()
{
    QFETCH(QString, disk);
    // The slot name is followed by the data tag, so that the namespace runs only this row, for
    // example "fullDiskInPlaceInNamespace:ext4".
    const QByteArray function = "fullDiskInPlaceInNamespace:" + disk.toLatin1();
    RUN_ON_SMALL_DISK(function.constData());
}

void PageFileTest::fullDiskInPlaceInNamespace_data()
{
    // The same two rows, so the tag passed by fullDiskInPlace matches a row here.
    fullDiskInPlace_data();
}

void PageFileTest::fullDiskInPlaceInNamespace()
{
    // A file written in place (its folder is not the user's) onto a disk that has some room
    // but not enough for the new page keeps every byte it had, and its length.
    QFETCH(QString, disk);
    if (!SmallDisk::inNamespace())
        QSKIP("runs inside fullDiskInPlace's namespace");
    if (!canSaveAsNobody())
        QSKIP("needs root and setpriv (util-linux) to save as another user");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString mountPoint = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(mountPoint));
    if (disk == u"tmpfs") {
        if (!SmallDisk::mount(mountPoint, QStringLiteral("64k")))
            QSKIP("mount refused here: cannot make a small disk");
    } else {
        // 1 KiB blocks and none kept for root, so the user can take the last free blocks.
        const QString image = dir.filePath(QStringLiteral("disk.img"));
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(2 << 20));
        file.close();
        if (QProcess::execute(QStringLiteral("mkfs.ext4"),
                              {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                               QStringLiteral("1024"), QStringLiteral("-m"), QStringLiteral("0"),
                               image}) != 0)
            QSKIP("mkfs.ext4 is not here or failed");
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}) !=
            0)
            QSKIP("mount of a loop device refused here: cannot make a small ext4 disk");
    }
    // The mode is set again after mounting, because the mounted disk's root takes the place of the
    // folder's own mode.
    QVERIFY(::chmod(QFile::encodeName(mountPoint).constData(), 0755) == 0);
    const QString path = mountPoint + QStringLiteral("/page.html");
    // 40,000 old bytes owned by 65534, in a folder 65534 cannot write, so the save must go in
    // place.
    const QByteArray old(40000, 'o');
    writeBytes(path, old);
    QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    // Fill the disk, then free a few blocks: room for a part of the new page only.
    const QString spare = mountPoint + QStringLiteral("/spare");
    // The spare file is written before the filler and removed afterwards, so that only about 8 KiB
    // stay free.
    writeBytes(spare, QByteArray(8192, 's'));
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Writes of 64 KiB, then 1 KiB, then single bytes, each flushed without buffering,
        // continue until one falls short, so every free block is taken.
        for (const qsizetype chunk : {qsizetype(65536), qsizetype(1024), qsizetype(1)}) {
            const QByteArray bytes(chunk, 'f');
            while (filler.write(bytes) == chunk && filler.flush()) {
            }
        }
        ::fsync(filler.handle());
    }
    QVERIFY(QFile::remove(spare));
    ::sync();
    // 100,000 characters do not fit in the space left, but some of them do, so the write fails
    // after overwriting part of the old bytes.
    const SaveAsNobody save(path, 100000, QStringLiteral("No space left on device"));
    const QByteArray after = readBytes(path);
    const qint64 size = QFileInfo(path).size();
    SmallDisk::unmount(mountPoint);
    // The child must have passed without skipping itself.
    QVERIFY2(save.passed && !save.output.contains("SKIP"), save.output.constData());
    // The file must keep its old length as well as its old bytes.
    QCOMPARE(size, qint64(old.size()));
    QCOMPARE(after, old);
}

QTEST_GUILESS_MAIN(PageFileTest)
#include "tst_page_file.moc"
