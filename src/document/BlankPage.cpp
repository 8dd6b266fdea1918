#include "document/BlankPage.h"

#include <QStringList>

QString sBlankPage()
{
    static const QString page =
        QStringList{
            QStringLiteral("<HTML>"),
            QStringLiteral("<HEAD>"),
            QStringLiteral("<TITLE>"),
            QStringLiteral("</TITLE>"),
            QStringLiteral("<meta name='generator' content='Larkspire'>"),
            QStringLiteral("</HEAD>"),
            QString(),
            QStringLiteral("<BODY>"),
            QString(),
            QStringLiteral("</BODY>"),
            QStringLiteral("</HTML>"),
        }
            .join(QStringLiteral("\r\n"));
    return page;
}
