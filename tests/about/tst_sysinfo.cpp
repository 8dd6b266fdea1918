/*
 * Tests SysInfo's registry reads and its start of the system information tool. The registry is a
 * RegistryHive loaded from text, whose calls are named like the Win32 registry functions, and the
 * launcher and message boxes record what they are asked to do. The GetKeyValue rows cover how each
 * data type becomes text, names that differ in case, missing keys and values, and oversized data.
 * The StartSysInfo rows cover the PATH value tried first, the folder value tried second, quoting
 * and splitting, and the message shown when nothing starts. The last test runs a real script
 * through QtLauncher, so that quoted and spaced paths are checked all the way to the process.
 */
#include "FakeLauncher.h"
#include "FakeMessageBoxes.h"
#include "about/RegistryHive.h"
#include "about/SysInfo.h"
#include "platform/QtLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The key under HKEY_LOCAL_MACHINE that every GetKeyValue row writes and reads.
const QString kKey = QStringLiteral("SOFTWARE\\Larkspire\\Test");

// A text value written with the hive's own escapes.
QString reg(QString value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again. For example, C:\Tools becomes C:\\Tools and a"b becomes a\"b.
    return value.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
}

} // namespace

class SysInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void getKeyValue_data();
    void getKeyValue();
    void emptyDataRaises();
    void hiveFileAndReturnCodes();
    void startSysInfo_data();
    void startSysInfo();
    void realLauncherStartsTheTool_data();
    void realLauncherStartsTheTool();
};

void SysInfoTest::getKeyValue_data()
{
    QTest::addColumn<QString>("value"); // the line in the hive, or "" for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("keyVal");

    // These rows trace how text data is trimmed: only one trailing zero byte goes, so 61,00,00
    // keeps a zero character after the a.
    QTest::newRow("text with its zero byte") << "\"V\"=\"hardinfo --x\""
                                             << "V" << true << "hardinfo --x";
    QTest::newRow("text without a zero byte keeps every byte") << "\"V\"=hex(1):61,62"
                                                               << "V" << true << "ab";
    QTest::newRow("only the final zero byte goes") << "\"V\"=hex(1):61,00,00"
                                                   << "V" << true << QStringLiteral("a") + QChar(0);
    QTest::newRow("double word: reversed hex, no leading zero")
        << "\"V\"=dword:0001ff0a"
        << "V" << true << "&h1FFA"; // bytes 0a ff 01 00: the zero byte trimmed
    // Expandable text returns true yet leaves keyVal at the value it started with, which is entry
    // in every row but the double word one.
    QTest::newRow("expandable text counts as read, value kept") << "\"V\"=hex(2):61,00"
                                                                << "V" << true << "entry";
    QTest::newRow("value names ignore case") << "\"Path\"=\"x\""
                                             << "PATH" << true << "x";
    QTest::newRow("missing value empties KeyVal") << "\"Other\"=\"x\""
                                                  << "V" << false << "";
    QTest::newRow("missing key empties KeyVal") << ""
                                                << "V" << false << "";
    // Eleven hundred characters exceed the limit given in the row name, so the read fails and
    // keyVal is emptied.
    QTest::newRow("data over 1024 bytes") << "\"V\"=\"" + QString(1100, u'x') + "\""
                                          << "V" << false << "";
}

void SysInfoTest::getKeyValue()
{
    QFETCH(QString, value);
    QFETCH(QString, name);
    QFETCH(bool, read);
    RegistryHive hive;
    if (!value.isEmpty())
        hive.loadText(QStringLiteral("[HKEY_LOCAL_MACHINE\\%1]\n%2\n").arg(kKey, value));
    FakeLauncher launcher;
    FakeMessageBoxes messages;
    SysInfo sysInfo(hive, launcher, messages);
    // keyVal starts non-empty, so the rows can show whether a read overwrites it, empties it or
    // leaves it alone.
    QString keyVal = value.contains(QStringLiteral("dword")) ? QString() : QStringLiteral("entry");
    QCOMPARE(sysInfo.GetKeyValue(RegistryHive::HKEY_LOCAL_MACHINE, kKey, name, keyVal), read);
    QTEST(keyVal, "keyVal");
}

void SysInfoTest::emptyDataRaises()
{
    RegistryHive hive;
    // A hex(1) value with no bytes at all is data of length zero, and GetKeyValue reports it by
    // throwing RegistryError rather than by returning false.
    hive.loadText(QStringLiteral("[HKEY_LOCAL_MACHINE\\%1]\n\"V\"=hex(1):\n").arg(kKey));
    FakeLauncher launcher;
    FakeMessageBoxes messages;
    SysInfo sysInfo(hive, launcher, messages);
    QString keyVal;
    QVERIFY_THROWS_EXCEPTION(
        SysInfo::RegistryError,
        sysInfo.GetKeyValue(RegistryHive::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("V"), keyVal));
}

void SysInfoTest::hiveFileAndReturnCodes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hive.reg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file holds a comment line, a text value with an escaped quote, and a double word; the
    // open below uses lower case, so key names must match ignoring case.
    f.write("; comment\n[HKEY_LOCAL_MACHINE\\A\\B]\n\"S\"=\"x\\\"y\"\n\"D\"=dword:00000010\n");
    f.close();
    RegistryHive hive;
    QVERIFY(hive.load(path));
    RegistryHive::HKEY key = 0;
    // Every call in this test returns 0 on success, and the opened handle is written to key.
    QCOMPARE(hive.RegOpenKeyExA(RegistryHive::HKEY_LOCAL_MACHINE, "a\\b", 0, 0x2003F, &key), 0);
    char buffer[8] = {};
    quint32 size = sizeof buffer;
    quint32 type = 0;
    QCOMPARE(hive.RegQueryValueExA(key, "S", nullptr, &type, buffer, &size), 0);
    QCOMPARE(type, RegistryHive::REG_SZ);
    // The size counts the closing zero byte: x, the quote, y and the zero make 4.
    QCOMPARE(size, 4u);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("x\"y\0", 4));
    // A 2-byte buffer is too small for the double word, so the call returns ERROR_MORE_DATA and
    // writes back the 4 bytes it needs.
    size = 2;
    QCOMPARE(hive.RegQueryValueExA(key, "D", nullptr, &type, buffer, &size),
             RegistryHive::ERROR_MORE_DATA);
    QCOMPARE(size, 4u);
    QCOMPARE(hive.RegCloseKey(key), 0);
    // The handle is gone after the first close, so a second close fails.
    QCOMPARE(hive.RegCloseKey(key), RegistryHive::ERROR_INVALID_HANDLE);
    QCOMPARE(hive.RegOpenKeyExA(RegistryHive::HKEY_LOCAL_MACHINE, "A\\C", 0, 0, &key),
             RegistryHive::ERROR_FILE_NOT_FOUND);
    // load returns false for a file that does not exist.
    QVERIFY(!hive.load(dir.filePath(QStringLiteral("missing.reg"))));
}

void SysInfoTest::startSysInfo_data()
{
    QTest::addColumn<QString>("hive");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QList<QStringList>>("started"); // each: the program, then its arguments
    QTest::addColumn<bool>("message");

    // first is the PATH value, which holds a command line; second is the folder value, to which
    // the expected runs add MSINFO32.EXE.
    const QString first = QStringLiteral(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"%1\"\n");
    const QString second = QStringLiteral(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\"%1\"\n");
    using Runs = QList<QStringList>;
    // launcher.files lists the paths that exist. Here the folder's tool exists, yet PATH is still
    // the one started, with its backslashes turned into forward slashes.
    QTest::newRow("first value names a program; the second is not read")
        << first.arg(reg("C:\\Tools\\info.exe --all")) + second.arg(reg("D:\\x"))
        << QStringList{"D:/x/MSINFO32.EXE"} << false << Runs{{"C:/Tools/info.exe", "--all"}}
        << false;
    QTest::newRow("first value: quoted program, arguments with spaces")
        << first.arg(reg("\"/opt/My Tools/info\" --all \"a b\"")) << QStringList{} << false
        << Runs{{"/opt/My Tools/info", "--all", "a b"}} << false;
    // Inside quotes, three quotes in a row stand for one literal quote, so a"""b comes out as a"b.
    QTest::newRow("first value: a quote in the folder, as the splitter writes it (\"\"\")")
        << first.arg(reg("\"/opt/a\"\"\"b/info\" -x")) << QStringList{} << false
        << Runs{{"/opt/a\"b/info", "-x"}} << false;
    // An unquoted PATH that names an existing file is started whole, not split at its spaces or
    // quotes.
    QTest::newRow("first value: an unquoted path that names a file, spaces and quotes kept")
        << first.arg(reg("/opt/My \"Info\" Tools/it's info"))
        << QStringList{"/opt/My \"Info\" Tools/it's info"} << false
        << Runs{{"/opt/My \"Info\" Tools/it's info"}} << false;
    QTest::newRow("second value: a folder holding the tool")
        << second.arg("/opt/My Tools") << QStringList{"/opt/My Tools/MSINFO32.EXE"} << false
        << Runs{{"/opt/My Tools/MSINFO32.EXE"}} << false;
    // Each folder goes into the hive through reg and is expected back with forward slashes and
    // MSINFO32.EXE added. It is listed as present, so it starts as one program with no arguments.
    for (const QString &folder :
         {QStringLiteral("/opt/My \"Info\" Tools"), QStringLiteral("/opt/\"\"\"quoted\""),
          QStringLiteral("/opt/it's 'single'"), QStringLiteral("C:\\Program Files\\\"x\"")}) {
        const QString tool = QString(folder).replace(u'\\', u'/') + QStringLiteral("/MSINFO32.EXE");
        QTest::addRow("second value: folder %s", qPrintable(folder))
            << second.arg(reg(folder)) << QStringList{tool} << false << Runs{{tool}} << false;
    }
    // A folder whose tool is absent starts nothing and shows the message.
    QTest::newRow("second value: a folder without the tool")
        << second.arg("/opt/tools") << QStringList{} << false << Runs{} << true;
    QTest::newRow("neither value") << QString() << QStringList{} << false << Runs{} << true;
    // A launch that fails is still recorded as an attempt, and the message follows.
    QTest::newRow("a program that cannot start")
        << first.arg("nonexistent") << QStringList{} << true << Runs{{"nonexistent"}} << true;
    // Expandable text counts as read but leaves the path empty, so nothing is started.
    QTest::newRow("expandable text: read, with an empty path: nothing to start")
        << QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                          "\"PATH\"=hex(2):61,00\n")
        << QStringList{} << false << Runs{} << true;
    // Zero-length data throws inside the lookup; the row expects StartSysInfo to end with the
    // message and not to let the exception out.
    QTest::newRow("empty data") << QStringLiteral(
                                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                       "Tools\\MSINFO]\n\"PATH\"=hex(1):\n")
                                << QStringList{} << false << Runs{} << true;
}

void SysInfoTest::startSysInfo()
{
    QFETCH(QString, hive);
    QFETCH(QStringList, files);
    QFETCH(bool, fails);
    QFETCH(bool, message);
    RegistryHive registry;
    registry.loadText(hive);
    FakeLauncher launcher;
    launcher.files = files;
    launcher.fails = fails;
    FakeMessageBoxes messages;
    SysInfo(registry, launcher, messages).StartSysInfo();
    QTEST(launcher.started, "started");
    // Exactly one message is shown when the row expects one, and none otherwise.
    QCOMPARE(messages.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(messages.shown.first().text,
                 QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(messages.shown.first().title, QStringLiteral("Larkspire"));
        QCOMPARE(messages.shown.first().icon, MessageBoxes::Icon::None);
    }
}

void SysInfoTest::realLauncherStartsTheTool_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("pathValue"); // PATH names the tool; otherwise the folder value
    QTest::newRow("double quotes in the folder") << "My \"Info\" Tools" << false;
    QTest::newRow("tripled and trailing quotes") << "\"\"\"x\"" << false;
    QTest::newRow("single quotes and spaces") << "it's 'my' tools" << false;
    QTest::newRow("PATH naming the tool, quotes unescaped") << "My \"Info\" Tools" << true;
}

void SysInfoTest::realLauncherStartsTheTool()
{
    QFETCH(QString, folder);
    QFETCH(bool, pathValue);
    QTemporaryDir dir;
    // The folder name carries the quotes and spaces under test, so the script's path must pass
    // unchanged through the hive text, the lookup and the launcher.
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString where = dir.filePath(folder);
    const QString tool = where + QStringLiteral("/MSINFO32.EXE");
    {
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script creates ran beside itself, found from its own path, so whether it ran can be
        // seen without reading its output.
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    RegistryHive hive;
    // pathValue decides whether the hive names the script itself through PATH or only its folder
    // through the folder value.
    hive.loadText(pathValue ? QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                             "Tools\\MSINFO]\n\"PATH\"=\"%1\"\n")
                                  .arg(reg(tool))
                            : QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared "
                                             "Tools Location]\n\"MSINFO\"=\"%1\"\n")
                                  .arg(reg(where)));
    // QtLauncher starts a real process that finishes on its own time, so the check for the ran
    // file retries until it appears.
    QtLauncher launcher;
    FakeMessageBoxes messages;
    SysInfo(hive, launcher, messages).StartSysInfo();
    QVERIFY(messages.shown.isEmpty());
    QTRY_VERIFY(QFile::exists(where + QStringLiteral("/ran")));
}

QTEST_GUILESS_MAIN(SysInfoTest)
#include "tst_sysinfo.moc"
