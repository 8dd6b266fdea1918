/*
 * Checks pages from the command line without a window: each page is read, decoded, checked by
 * PageCheck against its own folder, and every problem's start offset is turned into a line and
 * column for one compiler-style output line.
 */
#include "check/CheckCommand.h"

#include "check/CheckTexts.h"
#include "check/PageCheck.h"
#include "check/TextPlaces.h"
#include "text/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace CheckCommand {
int run(const QStringList &pages, QTextStream &out, QTextStream &err)
{
    int exit = NoError;
    for (const QString &page : pages) {
        QFile file(page);
        QByteArray bytes;
        // The comma expression reads only after open succeeds, and a device error during readAll
        // still makes the page unreadable.
        const bool read = file.open(QIODevice::ReadOnly) &&
                          (bytes = file.readAll(), file.error() == QFileDevice::NoError);
        if (!read) {
            err << CheckTexts::pageNotRead(QCoreApplication::applicationName().toLower(), page,
                                           file.errorString())
                << Qt::endl;
            exit = Unreadable;
            continue;
        }
        CodePage codePage = CodePage::Utf8;
        const QString text = CodePages::decode(bytes, &codePage);
        const Problems problems =
            PageCheck::check(text, QFileInfo(page).absolutePath());
        QList<qsizetype> offsets;
        offsets.reserve(problems.size());
        for (const Problem &p : problems)
            offsets.append(p.start);
        // All offsets go in one call, and places[i] is then taken as the place of problems[i].
        const QList<TextPlace> places = placesOf(text, offsets);
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const bool error = problems[i].severity == Problem::Severity::Error;
            // The kind stays in English, as tools that read compilers' output expect.
            out << page << u':' << places[i].line << u':' << places[i].column << u':'
                << (error ? " error: " : " warning: ") << problems[i].message << u'\n';
            // Warnings leave the exit code alone, and nothing overwrites Unreadable, so Unreadable
            // outranks HasErrors.
            if (error && exit == NoError)
                exit = HasErrors;
        }
        out.flush();
    }
    return exit;
}
} // namespace CheckCommand
