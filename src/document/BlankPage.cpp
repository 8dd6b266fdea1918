/*
 * Builds the blank page from the start lines plus the closing BODY and HTML lines. Both are static
 * values built once, on the first call.
 */
#include "document/BlankPage.h"

const QStringList &pageStartLines()
{
    // The two empty strings become the empty lines after "</HEAD>" and after "<BODY>".
    static const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>"),
        QStringLiteral("</TITLE>"),
        QStringLiteral("<meta name='generator' content='Larkspire'>"),
        QStringLiteral("</HEAD>"),
        QString(),
        QStringLiteral("<BODY>"),
        QString(),
    };
    return lines;
}

QString sBlankPage()
{
    static const QString page =
        (pageStartLines() + QStringList{QStringLiteral("</BODY>"), QStringLiteral("</HTML>")})
            .join(QStringLiteral("\r\n"));
    return page;
}
