#pragma once

#include <QString>
#include <QStringView>

// Line arithmetic over the document text. A line ends at an LF, or at the CR LF pair; a CR
// on its own is a character of its line, as the source pane shows it.
namespace SourceLines {

// The whole lines a command acts on: those the selection touches, or the caret's line. A
// selection that ends at the very start of a line leaves that line out.
struct Block
{
    qsizetype start = 0; // the first line's first character
    qsizetype end = 0;   // after the last line's last character, before its line end
    qsizetype next = 0;  // after the line end that follows end; end itself on the last line
};

// The offset where the line that holds offset starts.
qsizetype lineStart(QStringView text, qsizetype offset);
// The offset where the line that holds offset ends, before its line end.
qsizetype lineEnd(QStringView text, qsizetype offset);
// After the line end at end (as lineEnd() gives it); end when the text ends there.
qsizetype afterBreak(QStringView text, qsizetype end);

Block selected(QStringView text, qsizetype selStart, qsizetype selLength);

// The 0-based number of the line that holds offset.
qsizetype lineNumber(QStringView text, qsizetype offset);
// Where the line numbered line (0-based) starts; the last line's start when there are fewer.
qsizetype startOfLine(QStringView text, qsizetype line);

// How many spaces and tabs start the line that starts at start and ends at end.
qsizetype indentOf(QStringView text, qsizetype start, qsizetype end);

} // namespace SourceLines
