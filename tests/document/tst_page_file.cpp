#include "document/PageFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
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
    void readOnlyFolder();
    void fullDisk();
    void fullDiskInNamespace();
};

void PageFileTest::readLineRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("CR LF lines come back unchanged") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
    QTest::newRow("no final line end gets one") << QByteArray("a\r\nb") << "a\r\nb\r\n";
    QTest::newRow("LF-only file is one line") << QByteArray("a\nb\n") << "a\nb\n\r\n";
    QTest::newRow("lone CR becomes CR LF") << QByteArray("a\rb") << "a\r\nb\r\n";
    QTest::newRow("CR at the very end") << QByteArray("a\r") << "a\r\n";
    QTest::newRow("blank lines kept") << QByteArray("\r\n\r\n") << "\r\n\r\n";
    QTest::newRow("NUL bytes are characters")
        << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + QStringLiteral("b\r\n");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n") << QStringLiteral("caf\u00e9\r\n");
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("caf\xe9 \x80\r\n") << QStringLiteral("caf\u00e9 \u20ac\r\n");
    QTest::newRow("incomplete sequence at the end: Windows-1252")
        << QByteArray("ok \xc3") << QStringLiteral("ok \u00c3\r\n");
    QTest::newRow("BOM kept as a character")
        << QByteArray("\xef\xbb\xbfhi") << QStringLiteral("\ufeffhi\r\n");
}

void PageFileTest::readLineRules()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeBytes(path, bytes);
    QString error;
    const auto loaded = PageFile::ReadTextFile(path, &error);
    QVERIFY(loaded);
    QTEST(loaded->text, "text");
}

void PageFileTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    // Open then save: one CR LF more when the file did not end with a line end... and
    // always one more, since saving adds CR LF after the text.
    QTest::newRow("CR LF") << QByteArray("<p>\r\n</p>\r\n") << QByteArray("<p>\r\n</p>\r\n\r\n");
    QTest::newRow("lone LF survives") << QByteArray("a\nb") << QByteArray("a\nb\r\n\r\n");
    QTest::newRow("lone CR becomes CR LF")
        << QByteArray("a\rb\r\n") << QByteArray("a\r\nb\r\n\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("NUL bytes") << QByteArray("\0x\0", 3) << QByteArray("\0x\0\r\n\r\n", 7);
    QTest::newRow("UTF-8") << QByteArray("\xe2\x82\xac\r\n") << QByteArray("\xe2\x82\xac\r\n\r\n");
    QTest::newRow("Windows-1252 stays Windows-1252")
        << QByteArray("\x80\xe9\x81\x9d\r\n") << QByteArray("\x80\xe9\x81\x9d\r\n\r\n");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbfx\r\n")
                               << QByteArray("\xef\xbb\xbfx\r\n\r\n");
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
    QVERIFY(PageFile::WriteTextFile(path, loaded->text, loaded->codePage, &error));
    QTEST(readBytes(path), "saved");
}

void PageFileTest::unwritablePlacesLeaveTheOldFileWhole()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!PageFile::WriteTextFile(QString(), QStringLiteral("x"), CodePage::Utf8, &error));
    QVERIFY(!PageFile::WriteTextFile(dir.filePath(QStringLiteral("missing/page.html")),
                                     QStringLiteral("x"), CodePage::Utf8, &error));
    QVERIFY(!PageFile::WriteTextFile(dir.path(), QStringLiteral("x"), CodePage::Utf8, &error));
    QVERIFY(QDir(dir.path()).exists());

    // A character Windows-1252 cannot hold is written as a numeric reference.
    const QString path = dir.filePath(QStringLiteral("legacy.html"));
    QVERIFY(PageFile::WriteTextFile(path, QStringLiteral("\u2603 \U0001F600 \u20ac"),
                                    CodePage::Windows1252, &error));
    QCOMPARE(readBytes(path), QByteArray("&#9731; &#128512; \x80\r\n"));
}

void PageFileTest::unreadableFilesFail()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!PageFile::ReadTextFile(dir.filePath(QStringLiteral("nope.html")), &error));
    QVERIFY(!PageFile::ReadTextFile(QString(), &error));
    QVERIFY(!PageFile::ReadTextFile(dir.path(), &error));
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
    const bool written =
        PageFile::WriteTextFile(path, QStringLiteral("new"), CodePage::Utf8, &error);
    QProcess::execute(QStringLiteral("umount"), {dir.path()});
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old page\r\n"));
}

void PageFileTest::fullDisk()
{
    // Runs fullDiskInNamespace in a private mount namespace, where it may mount a tiny disk.
    const QString self = QCoreApplication::applicationFilePath();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LARKSPIRE_FULL_DISK_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 self, QStringLiteral("fullDiskInNamespace")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    if (out.contains("SKIP") || (child.exitCode() != 0 && out.contains("unshare")))
        QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") +
                         QString::fromLocal8Bit(out.right(200))));
    QVERIFY2(child.exitCode() == 0, out.constData());
}

void PageFileTest::fullDiskInNamespace()
{
    if (qEnvironmentVariableIsEmpty("LARKSPIRE_FULL_DISK_CHILD"))
        QSKIP("runs inside fullDisk's namespace");
    QTemporaryDir dir;
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir.path()}) != 0)
        QSKIP("mount refused here: cannot make a small disk");
    const QString path = dir.path() + QStringLiteral("/page.html");
    const QByteArray old(20000, 'o');
    writeBytes(path, old);
    QString error;
    const bool written =
        PageFile::WriteTextFile(path, QString(60000, u'n'), CodePage::Utf8, &error);
    const QByteArray after = readBytes(path);
    QProcess::execute(QStringLiteral("umount"), {dir.path()});
    QVERIFY(!written);
    QCOMPARE(after, old);
}

QTEST_GUILESS_MAIN(PageFileTest)
#include "tst_page_file.moc"
