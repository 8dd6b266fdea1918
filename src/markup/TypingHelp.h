#pragma once

#include "text/HtmlLexer.h"

#include <QString>
#include <QStringView>

#include <vector>

// What the source pane adds while markup is typed: the end tag of the element a ">" or a
// "</" has just opened or is closing, and the lists of names offered at the caret. Each
// function reads "before", the text from the start of a line up to the caret, with "state",
// the lexer's state at that line's start.
namespace TypingHelp {

// The end tag to put after the caret when ">" is typed there: "</p>" after "<p", nothing
// after a void element's tag, a self-closed "<x/", an end tag, or where the ">" does not end a
// start tag (text, a comment, a script, a style, an attribute value), nor when after already
// starts with that end tag.
QString endTagAfterGt(QStringView before, int state, QStringView after);

// The rest of the end tag, "p>", when "/" is typed after a "<" that stands at the end of
// page, the text before it, in a place where an end tag can be typed: that of the innermost
// element the page's parse has open there, read from the last few hundred kilobytes of page.
// Empty when there is none, or when its end tag is what comes next in after, the text after
// the caret.
QString endTagAfterSlash(QStringView page, QStringView after, HtmlLexer::Place place);

enum class ListKind
{
    None,
    Element,   // after "<"
    Attribute, // in a start tag, after a space
    Value,     // in the value of an attribute with a fixed set of values
    Path,      // in the value of href or src
    Entity,    // after "&"
};

struct Context
{
    ListKind kind = ListKind::None;
    QString element;   // the start tag's element, for attributes and values
    QString attribute; // the attribute whose value is typed
    QString typed;     // what was typed of the name; an entry taken replaces it
};

// What list, if any, the caret at the end of before is in.
Context contextAt(QStringView before, int state);

struct Entry
{
    QString label;           // as listed
    QString text;            // what replaces the typed part
    qsizetype caretBack = 0; // how far before the end of text the caret goes
};

// The entries that start with what was typed, case aside. folder is the page's folder, for
// paths relative to the page; without one, no paths are listed.
std::vector<Entry> entries(const Context &context, const QString &folder);

} // namespace TypingHelp
