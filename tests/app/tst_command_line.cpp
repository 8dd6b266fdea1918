#include "app/CommandLine.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void helpAndVersion_data();
    void helpAndVersion();
    void desktopEntryIsValid();
};

void CommandLineTest::pages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("notice");
    QTest::newRow("none") << QStringList{} << "" << "";
    QTest::newRow("one") << QStringList{"site/index.html"} << "site/index.html" << "";
    QTest::newRow("a name that looks like an option, after --")
        << QStringList{"--", "-draft.html"} << "-draft.html" << "";
    QTest::newRow("three: the first opens")
        << QStringList{"a.html", "b.html", "c d.html"} << "a.html"
        << "tst_command_line: only one page is opened; ignored: b.html c d.html";
}

void CommandLineTest::pages()
{
    QFETCH(QStringList, arguments);
    const CommandLine line = CommandLine::parse(QStringList{"larkspire"} + arguments);
    QTEST(line.page, "page");
    QTEST(line.ignoredNotice(), "notice");
}

void CommandLineTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << "--version" << "Larkspire 1.0\n";
    QTest::newRow("--help") << "--help" << "Usage: " LARKSPIRE_PROGRAM " [options] [PAGE]";
}

void CommandLineTest::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LARKSPIRE_PROGRAM), {option});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(out.startsWith(expected), qPrintable(out));
}

void CommandLineTest::desktopEntryIsValid()
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    QProcess check;
    check.start(validate, {QStringLiteral(LARKSPIRE_DESKTOP_ENTRY)});
    QVERIFY(check.waitForFinished(30000));
    const QByteArray out = check.readAllStandardOutput() + check.readAllStandardError();
    QVERIFY2(check.exitCode() == 0 && !out.contains("error"), out.constData());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
