/*
 * Builds the start-up welcome HTML from the shared page-start lines, followed by its own welcome,
 * image-path and closing lines, all joined with CR LF line ends.
 */
#include "app/InitialPage.h"

#include "document/BlankPage.h"

#include <QStringList>

QString initialPage()
{
    // Static, so the list, including pageStartLines(), is built once on the first call; later
    // calls only join it again.
    static const QStringList lines =
        pageStartLines() +
        QStringList{
            QStringLiteral("<h3 align=center>Welcome to Larkspire</h3>"),
            QStringLiteral("<p>"),
            QStringLiteral(
                "It is recommended you turn on <b>Auto Update</b> now so that your website "
                "will update as you create it!"),
            QStringLiteral("</p>"),
            QString(),
            QStringLiteral("<p>"),
            QStringLiteral(
                "To view images in this preview please use <font color=red>file:</font>"),
            QStringLiteral("e.g. Instead of <font color=blue>&lt;image src=\"<font "
                           "color=red>images/image.gif</font>\"&gt;</font> use"),
            QStringLiteral("<font color=blue>&lt;image src=\"<font "
                           "color=red>file:images/image.gif</font>\"&gt;</font>."),
            QStringLiteral("</p>"),
            QString(),
            QStringLiteral("<p>"),
            QStringLiteral(
                "The same applies to all external files: stylesheets, flash movies, etc."),
            QStringLiteral("</p>"),
            QStringLiteral("</BODY>"),
            QStringLiteral("</HTML>"),
        };
    QString page;
    // Every line ends in CR LF, the last one included, and the empty entries give blank lines
    // between paragraphs.
    for (const QString &line : lines)
        page += line + QStringLiteral("\r\n");
    return page;
}
