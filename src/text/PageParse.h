#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// What the browser's parse of a page says about its elements (an HTML5 parser that builds the
// browser's tree and keeps where each tag is in the source). Only elements whose start tag
// is in the text count; those the parse adds by itself (an implied <body>) do not.
namespace PageParse {

// An element's place in the text: its start tag's "<" up to past its end tag, or, without
// one, past the last of what it holds.
struct ElementRange
{
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const ElementRange &, const ElementRange &) = default;
};

// The names of the elements still open at the end of text, as written in their start tags,
// the innermost first.
QStringList openElementsAtEnd(QStringView text);

// The elements whose range holds from..to, the innermost first.
std::vector<ElementRange> elementsAround(QStringView text, qsizetype from, qsizetype to);

} // namespace PageParse
