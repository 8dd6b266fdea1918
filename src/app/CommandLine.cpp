#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Write HTML pages by hand with a live preview."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PAGE"),
                                 QCoreApplication::translate("main", "The page to open."),
                                 QStringLiteral("[PAGE]"));
    parser.process(arguments);
    CommandLine line;
    QStringList pages = parser.positionalArguments();
    // Taken from the folder the program was started in, before anything changes it.
    if (!pages.isEmpty())
        line.page = QFileInfo(pages.takeFirst()).absoluteFilePath();
    line.ignored = pages;
    return line;
}

QString CommandLine::ignoredNotice() const
{
    if (ignored.isEmpty())
        return QString();
    return QCoreApplication::translate("main", "%1: only one page is opened; ignored: %2")
        .arg(QCoreApplication::applicationName().toLower(), ignored.join(u' '));
}
