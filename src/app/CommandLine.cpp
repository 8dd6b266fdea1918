/*
 * Parses the program's arguments with QCommandLineParser into either a list of pages to check, or
 * one page to open plus the pages left over. asksCheck scans the raw argv for --check before any
 * application object exists. ignoredNotice turns the left-over pages into a single warning line.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Write HTML pages by hand with a live preview."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption check(
        QStringLiteral("check"),
        QCoreApplication::translate(
            "main", "Check each PAGE without opening a window. One line is printed for each "
                    "problem, PAGE:LINE:COLUMN: error: MESSAGE, or warning: for a lesser one. "
                    "The exit status is 1 if a page has an error, 2 if a page cannot be read, "
                    "and 0 otherwise."));
    parser.addOption(check);
    parser.addPositionalArgument(QStringLiteral("PAGE"),
                                 QCoreApplication::translate("main", "The page to open."),
                                 QStringLiteral("[PAGE]"));
    parser.process(arguments);
    CommandLine line;
    QStringList pages = parser.positionalArguments();
    // With --check, every positional page is kept exactly as given, none is made absolute, and
    // none is ignored.
    if (parser.isSet(check)) {
        line.check = true;
        line.checkPages = pages;
        return line;
    }
    // Taken from the folder the program was started in, before anything changes it.
    if (!pages.isEmpty())
        line.page = QFileInfo(pages.takeFirst()).absoluteFilePath();
    // Only the pages after the first are kept here, for ignoredNotice to name.
    line.ignored = pages;
    return line;
}

bool CommandLine::asksCheck(int argc, const char *const *argv)
{
    // Skips argv[0], the program, and stops at a bare --, so a page named --check after it is not
    // taken as the option.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            return true;
    }
    return false;
}

QString CommandLine::ignoredNotice() const
{
    if (ignored.isEmpty())
        return QString();
    // The application name is lower-cased; given pages a b c, the line ends with "ignored: b c".
    return QCoreApplication::translate("main", "%1: only one page is opened; ignored: %2")
        .arg(QCoreApplication::applicationName().toLower(), ignored.join(u' '));
}
