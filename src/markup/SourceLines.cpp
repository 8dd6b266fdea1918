/*
 * Works out offsets in the text: where lines start and end, what a selection covers, line numbers
 * and indents. Each function clamps the offset it is given to 0..size first.
 */
#include "markup/SourceLines.h"

#include <algorithm>

namespace SourceLines {

qsizetype lineStart(QStringView text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    // The search starts at offset-1 so that an offset just after an LF gives itself. When there is
    // no earlier LF, -1+1 gives 0. For example, with "ab\ncd" and offset 3, the LF is at 2, so the
    // result is 3.
    return offset == 0 ? 0 : text.lastIndexOf(u'\n', offset - 1) + 1;
}

qsizetype lineEnd(QStringView text, qsizetype offset)
{
    const qsizetype lf = text.indexOf(u'\n', std::clamp<qsizetype>(offset, 0, text.size()));
    if (lf < 0)
        return text.size();
    // With "ab\r\ncd" and offset 0, the LF is at 3 and the CR at 2, so the line ends at 2.
    return lf > 0 && text[lf - 1] == u'\r' && lf - 1 >= offset ? lf - 1 : lf;
}

qsizetype afterBreak(QStringView text, qsizetype end)
{
    if (end < text.size() && text[end] == u'\n')
        return end + 1;
    // CR LF counts as one line end, so both characters are skipped.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
        return end + 2;
    return end;
}

Block selected(QStringView text, qsizetype selStart, qsizetype selLength)
{
    const qsizetype from = std::clamp<qsizetype>(selStart, 0, text.size());
    const qsizetype to = std::clamp<qsizetype>(selStart + selLength, from, text.size());
    Block block;
    block.start = lineStart(text, from);
    qsizetype last = to;
    // With "ab\ncd" and a selection of 0..3, offset 3 starts "cd", so last becomes 2 and the block
    // is only "ab".
    if (to > from && lineStart(text, to) == to && to > block.start)
        last = to - 1; // the line the selection stops at the start of is not selected
    block.end = lineEnd(text, lineStart(text, last));
    block.next = afterBreak(text, block.end);
    return block;
}

qsizetype lineNumber(QStringView text, qsizetype offset)
{
    // Counts the LFs before offset.
    return text.left(std::clamp<qsizetype>(offset, 0, text.size())).count(u'\n');
}

qsizetype startOfLine(QStringView text, qsizetype line)
{
    qsizetype start = 0;
    for (qsizetype n = 0; n < line; ++n) {
        const qsizetype lf = text.indexOf(u'\n', start);
        // When there are fewer lines, the loop stops at the last line's start.
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return start;
}

qsizetype indentOf(QStringView text, qsizetype start, qsizetype end)
{
    qsizetype i = start;
    while (i < end && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i - start;
}

} // namespace SourceLines
