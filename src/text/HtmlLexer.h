#pragma once

#include <QStringView>

#include <vector>

// Splits HTML into the kinds of token an author sees coloured, a line at a time: what a line
// needs from the lines before it is one number, the state at its start, so a line can be
// coloured again by itself after an edit, and a page need only be read as far as is shown.
namespace HtmlLexer {

enum class Kind : quint8
{
    Text,
    Tag,       // "<p", "</p>", "/>", ">"
    Attribute, // an attribute's name
    Value,     // an attribute's value, with its quotes
    Entity,    // "&amp;", "&#38;"
    Comment,   // "<!-- ... -->"
    Doctype,   // "<!DOCTYPE html>" and other "<!...>"
    Css,       // inside <style>
    Script,    // inside <script>
};

struct Span
{
    int start;
    int length;
    Kind kind;
};

// The state at the start of a page.
constexpr int kStart = 0;

// Where a state stands: what a character typed there would belong to.
enum class Place : quint8
{
    Text,
    Tag,   // among a tag's name and attributes, or after an attribute's "="
    Value, // inside a quoted attribute value
    Comment,
    Doctype,
    Css,
    Script,
};
Place placeOf(int state);

// Appends the line's tokens other than plain text to spans, and returns the state at its end.
int lexLine(QStringView line, int state, std::vector<Span> *spans);

} // namespace HtmlLexer
