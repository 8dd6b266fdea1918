#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// How a comment is written where a line stands: in HTML, in the body of a <style> element,
// or in the body of a <script> element.
struct CommentSyntax
{
    QString open;  // "<!--", "/*", "//"
    QString close; // "-->", "*/"; empty for a comment that runs to its line's end
    // Closings the comment's text must not hold, since they would end it early.
    QStringList enders;

    bool perLine() const { return close.isEmpty(); }

    // The syntax at offset: the last <style>, </style>, <script> or </script> tag before it
    // tells. A closing tag at offset is HTML.
    static CommentSyntax at(QStringView text, qsizetype offset);
    static CommentSyntax html();
    static CommentSyntax css();
    static CommentSyntax script();
};
