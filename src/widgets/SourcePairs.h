#pragma once

#include <QList>
#include <QTextCursor>

class QTextDocument;
class SourceHighlighter;

// The pair at a caret position: a bracket or brace and its partner, a quote and the other
// quote of its string on the line, or a tag's name and that of the tag that closes or opens
// it. Each mark is a cursor selecting what is marked; none when the caret is at no pair.
namespace SourcePairs {

QList<QTextCursor> at(QTextDocument &document, int position, SourceHighlighter &highlighter);

} // namespace SourcePairs
