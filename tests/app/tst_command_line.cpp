/*
 * Checks the command line two ways: in-process through CommandLine::parse, and by starting the
 * built program named by LARKSPIRE_PROGRAM as a child process with a controlled environment. The
 * parse rows check which page is kept, how it is made absolute against the current folder, and the
 * notice given for extra pages. The process tests check that a relative page reaches the preview
 * file, that --help and --version print and exit 0, that the man page lists the same options as
 * --help, and that --check prints one line per problem with an exit code by severity. The desktop
 * entry is checked with desktop-file-validate when that tool is on the path.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void aRelativePageOpensFromTheStartingFolder();
    void helpAndVersion_data();
    void helpAndVersion();
    void desktopEntryIsValid();
    void manPageListsTheOptionsHelpGives();
    void checkPrintsOneLinePerProblem_data();
    void checkPrintsOneLinePerProblem();
};

void CommandLineTest::pages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("notice");
    // No arguments leave the page empty and give no notice; an empty expected page is compared as
    // it is, not made absolute.
    QTest::newRow("none") << QStringList{} << ""
                          << "";
    QTest::newRow("one") << QStringList{"site/index.html"} << "site/index.html"
                         << "";
    // After --, a name starting with - is taken as a page, not as an option.
    QTest::newRow("a name that looks like an option, after --")
        << QStringList{"--", "-draft.html"} << "-draft.html"
        << "";
    // Only the first page is kept, and the rest are joined with single spaces in the notice, so "c
    // d.html" appears there as given. The notice begins with the test binary's name, not with the
    // "larkspire" passed first.
    QTest::newRow("three: the first opens")
        << QStringList{"a.html", "b.html", "c d.html"} << "a.html"
        << "tst_command_line: only one page is opened; ignored: b.html c d.html";
}

void CommandLineTest::pages()
{
    QFETCH(QStringList, arguments);
    // The first element fills the program-name slot, so each row lists only what follows it.
    const CommandLine line = CommandLine::parse(QStringList{"larkspire"} + arguments);
    QFETCH(QString, page);
    // Taken from the folder the program starts in.
    QCOMPARE(line.page, page.isEmpty() ? page : QDir::current().absoluteFilePath(page));
    QTEST(line.ignoredNotice(), "notice");
}

void CommandLineTest::aRelativePageOpensFromTheStartingFolder()
{
    // The real program, started in a folder of its own with a page named from there: the
    // page's text reaches the preview file.
    QTemporaryDir dir;
    // The page sits in work/site and the program starts in work, so only a name resolved against
    // the starting folder can find it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work/site")));
    QFile page(dir.filePath(QStringLiteral("work/site/index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<p>relative-page-opened</p>");
    page.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display, and
    // QTWEBENGINE_DISABLE_SANDBOX turns off Qt WebEngine's sandbox.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The runtime and home folders point inside the temporary folder, so the preview file is
    // written where previewHolds looks and nothing lands in the real home.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("DISPLAY"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("run")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home")));
    // Qt expects the runtime folder to be owner-only (0700) and warns about any other mode.
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    program.start(QStringLiteral(LARKSPIRE_PROGRAM), {QStringLiteral("site/index.html")});
    QVERIFY(program.waitForStarted(30000));
    // Searches run/larkspire and its subfolders for any temp.html holding the page's marker text;
    // a file that cannot be opened is skipped.
    const auto previewHolds = [&dir] {
        QDirIterator it(dir.filePath(QStringLiteral("run/larkspire")),
                        {QStringLiteral("temp.html")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("relative-page-opened"))
                return true;
        }
        return false;
    };
    // Polled until the marker appears or 30 seconds pass, because the preview is written some time
    // after the program starts.
    QTRY_VERIFY_WITH_TIMEOUT(previewHolds(), 30000);
    // terminate asks the program to close, and kill follows if it has not ended within 10 seconds,
    // so no child process outlives the test.
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
}

void CommandLineTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    // Only the start of the output is compared, so the rest of the text may change freely.
    QTest::newRow("--version") << "--version"
                               << "Larkspire 1.0\n";
    QTest::newRow("--help") << "--help"
                            << "Usage: " LARKSPIRE_PROGRAM " [options] [PAGE]";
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
    // On failure, the whole output is printed.
    QVERIFY2(out.startsWith(expected), qPrintable(out));
}

void CommandLineTest::desktopEntryIsValid()
{
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Without the tool, the test is skipped rather than failed.
    if (validate.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    QProcess check;
    check.start(validate, {QStringLiteral(LARKSPIRE_DESKTOP_ENTRY)});
    QVERIFY(check.waitForFinished(30000));
    // Both streams are searched, and any "error" in them fails the test even when the exit code is
    // 0; warnings alone pass.
    const QByteArray out = check.readAllStandardOutput() + check.readAllStandardError();
    QVERIFY2(check.exitCode() == 0 && !out.contains("error"), out.constData());
}

// The man page is made from --help at build time; it must list exactly the options --help
// gives, each as "-h, --help".
void CommandLineTest::manPageListsTheOptionsHelpGives()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // LANGUAGE=C asks for untranslated help text.
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LARKSPIRE_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(30000));
    QStringList help;
    // An option line starts with whitespace, then one or more comma-separated names each starting
    // with -, then two or more spaces before the description. From "  -h, --help     Displays
    // help." the capture is "-h, --help".
    static const QRegularExpression optionLine(QStringLiteral("^\\s+(-[^ ]+(?:, -[^ ]+)*)\\s{2,}"));
    for (const QString &line : QString::fromUtf8(program.readAllStandardOutput()).split(u'\n')) {
        if (const auto match = optionLine.match(line); match.hasMatch())
            help << match.captured(1);
    }
    // Guards against a pattern that matches nothing, which would otherwise let an empty man page
    // list pass.
    QVERIFY(help.contains(QStringLiteral("-h, --help")));

    QFile man(QStringLiteral(LARKSPIRE_MAN_PAGE));
    QVERIFY2(man.open(QIODevice::ReadOnly), LARKSPIRE_MAN_PAGE);
    const QStringList lines = QString::fromUtf8(man.readAll()).split(u'\n');
    QStringList listed;
    bool inOptions = false;
    // Stops one line short of the end, because each .TP reads the line after it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Every section or subsection heading resets the flag, so only items under .SH OPTIONS are
        // collected; an .SS inside OPTIONS also ends collection.
        if (lines[i].startsWith(QStringLiteral(".SH")) ||
            lines[i].startsWith(QStringLiteral(".SS")))
            inOptions = lines[i] == QStringLiteral(".SH OPTIONS");
        if (inOptions && lines[i] == QStringLiteral(".TP")) {
            QString item = lines[i + 1];
            // Bold and roman font escapes are dropped and \- becomes -, so "\fB\-h\fR,
            // \fB\-\-help\fR" reads "-h, --help".
            item.remove(QStringLiteral("\\fB")).remove(QStringLiteral("\\fR"));
            item.replace(QStringLiteral("\\-"), QStringLiteral("-"));
            listed << item;
        }
    }
    // The lists are compared in order, so the man page must also keep the order --help uses.
    QCOMPARE(listed, help);
}

void CommandLineTest::checkPrintsOneLinePerProblem_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("exitCode");
    // A clean page prints nothing and exits 0.
    QTest::newRow("a clean page") << QStringList{"ok.html"} << ""
                                  << "" << 0;
    QTest::newRow("a warning only")
        << QStringList{"warn.html"}
        << "warn.html:2:1: warning: The <html> element has no lang attribute.\n"
        << "" << 0;
    QTest::newRow("errors, columns in characters after é and CR LF")
        << QStringList{"ok.html", "bad.html"}
        << "bad.html:3:5: error: The end tag </span> closes no open element.\n"
           "bad.html:4:18: error: The file \"gone.png\" does not exist.\n"
        << "" << 1;
    // The unreadable page is reported on standard error with the system's reason and the exit code
    // is 2, while the other page's errors are still printed on standard output.
    QTest::newRow("a page that cannot be read, beside one with errors")
        << QStringList{"bad.html", "absent.html"}
        << "bad.html:3:5: error: The end tag </span> closes no open element.\n"
           "bad.html:4:18: error: The file \"gone.png\" does not exist.\n"
        << "larkspire: absent.html: the page could not be read: No such file or directory\n" << 2;
}

// --check works where no window can open: no display, no platform plugin asked for.
void CommandLineTest::checkPrintsOneLinePerProblem()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // Writes one fixture file into the temporary folder under the given name.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QLatin1StringView(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("ok.html", "<!DOCTYPE html>\n<html lang=\"en\"><title>t</title>\n");
    write("warn.html", "<!DOCTYPE html>\n<html><title>t</title>\n");
    // bad.html uses CR LF endings and places a two-byte character before the stray </span>, the
    // two cases its row's name calls out.
    write("bad.html", "<!DOCTYPE html>\r\n<html lang=\"en\"><title>t</title>\r\n"
                      "<p>\xc3\xa9</span></p>\r\n<img alt=\"\" src=\"gone.png\">\r\n");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every display and platform variable is removed, so the program sees no window system.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    program.setProcessEnvironment(env);
    // The pages are named relative to this working folder, and the expected lines show them as
    // given.
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(LARKSPIRE_PROGRAM), QStringList{QStringLiteral("--check")} + pages);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
    QCOMPARE(program.exitCode(), exitCode);
}

// No GUI application object is made here: parse runs in-process, and each test that needs a window
// starts the program as its own process.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
