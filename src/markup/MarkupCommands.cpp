/*
 * Carries out the source pane's markup commands: comment toggling, indenting, moving and
 * duplicating lines, wrapping in a tag, going to a line, and growing or shrinking the selection by
 * elements. Most commands read the whole text and the selection, then gather changes in a
 * LineEdits. apply turns those changes into one replacement of the span they touch and maps the
 * selection through them. replace then makes that single pane edit under an edit kind and sets the
 * new selection. ExpandSelection and ShrinkSelection share m_expanded, the stack of selections
 * that expansion steps went through.
 */
#include "markup/MarkupCommands.h"

#include "markup/CommentSyntax.h"
#include "markup/LineEdits.h"
#include "markup/MarkupTexts.h"
#include "markup/SourceLines.h"
#include "platform/InputBoxes.h"
#include "platform/MessageBoxes.h"
#include "text/AppTexts.h"
#include "text/PageParse.h"
#include "text/SourcePane.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct Line
{
    qsizetype start;
    qsizetype end;
};

// The lines of block, each without its line end.
std::vector<Line> linesOf(QStringView text, const SourceLines::Block &block)
{
    std::vector<Line> lines;
    // Every block yields at least one line, even an empty one. The loop stops at the first line
    // whose end reaches block.end.
    for (qsizetype start = block.start;;) {
        const qsizetype end = SourceLines::lineEnd(text, start);
        lines.push_back({start, end});
        if (end >= block.end)
            break;
        start = SourceLines::afterBreak(text, end);
    }
    return lines;
}

bool isBlank(QStringView text, const Line &line)
{
    // A line is blank when its indentation takes the whole line, which also holds for an empty
    // line.
    return SourceLines::indentOf(text, line.start, line.end) == line.end - line.start;
}

bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The first of syntax's enders in text from from on, and where; -1 when there is none.
std::pair<qsizetype, QString> firstEnder(QStringView text, qsizetype from,
                                         const CommentSyntax &syntax)
{
    std::pair<qsizetype, QString> first{-1, QString()};
    for (const QString &ender : syntax.enders) {
        // Each ender is searched for separately and the earliest one is kept. In HTML, for "a --!>
        // b --> c" the result is "--!>" at 2.
        const qsizetype at = text.indexOf(ender, from);
        if (at >= 0 && (first.first < 0 || at < first.first))
            first = {at, ender};
    }
    return first;
}

// True when text[from, to) is one comment of syntax, from its opening to its closing.
bool isOneComment(QStringView text, qsizetype from, qsizetype to, const CommentSyntax &syntax)
{
    const QStringView inner = text.mid(from, to - from);
    // The first ender after the opening must be the closing at the very end. So "<!-- a --> b -->"
    // is not one comment: its first ender is at 7, while its closing is at 13. The size check
    // stops "<!-->" from counting as both an opening and a closing.
    return inner.size() >= syntax.open.size() + syntax.close.size() &&
           inner.startsWith(syntax.open) && inner.endsWith(syntax.close) &&
           firstEnder(inner, syntax.open.size(), syntax).first ==
               inner.size() - syntax.close.size();
}

// Takes the comment text[from, to) apart: its opening and closing, with a space inside each.
void uncomment(QStringView text, qsizetype from, qsizetype to, const CommentSyntax &syntax,
               LineEdits &edits)
{
    qsizetype openLength = syntax.open.size();
    qsizetype closeAt = to - syntax.close.size();
    if (from + openLength < closeAt && text[from + openLength] == u' ')
        ++openLength;
    if (closeAt - 1 >= from + openLength && text[closeAt - 1] == u' ')
        --closeAt;
    edits.remove(from, openLength);
    edits.remove(closeAt, to - closeAt);
}

// A whole number as typed, the nearest one a qsizetype holds when it is larger.
qsizetype wholeNumber(const QString &digits)
{
    bool ok = false;
    // toLongLong fails on a number too long for its type. The sign then picks the nearest limit:
    // "99999999999999999999" becomes the largest qsizetype, and the caller's clamp brings it into
    // range.
    const qlonglong n = digits.toLongLong(&ok);
    if (ok)
        return qsizetype(n);
    return digits.startsWith(u'-') ? std::numeric_limits<qsizetype>::min()
                                   : std::numeric_limits<qsizetype>::max();
}

bool isTagName(const QString &name)
{
    // Only ASCII letters, digits and hyphens pass, and the name must start with a letter. "h1" and
    // "my-tag" pass; "1h" and "é" do not.
    const auto ascii = [](QChar c) { return c.unicode() < 128; };
    if (name.isEmpty() || !ascii(name.front()) || !name.front().isLetter())
        return false;
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return ascii(c) && (c.isLetterOrNumber() || c == u'-'); });
}

} // namespace

MarkupCommands::MarkupCommands(SourcePane &txtWrite, InputBoxes &inputs, MessageBoxes &messages,
                               QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_inputs(inputs), m_messages(messages)
{
}

void MarkupCommands::tell(const QString &message)
{
    m_messages.show(message, AppTexts::appTitle(), MessageBoxes::Buttons::Ok,
                    MessageBoxes::Icon::Information);
}

void MarkupCommands::replace(qsizetype from, qsizetype to, const QString &text, EditKind kind,
                             qsizetype start, qsizetype length)
{
    // A span whose text would not change is not written, so no edit comes of it. The selection is
    // set either way.
    if (m_txtWrite.text().mid(from, to - from) != text) {
        m_txtWrite.setSelStart(from);
        m_txtWrite.setSelLength(to - from);
        // markNextEdit comes directly before the setSelText it applies to, with no other text
        // change in between.
        m_txtWrite.markNextEdit(kind);
        m_txtWrite.setSelText(text);
    }
    m_txtWrite.setSelStart(start);
    m_txtWrite.setSelLength(length);
}

void MarkupCommands::apply(const LineEdits &edits, EditKind kind)
{
    if (edits.isEmpty())
        return;
    const QString text = m_txtWrite.text();
    const qsizetype start = m_txtWrite.selStart();
    const qsizetype length = m_txtWrite.selLength();
    // A selection keeps what is put in at its start, the caret moves past it.
    const qsizetype newStart = edits.map(start, length == 0);
    // A selection's end moves past text put in at it. For example, selection 4..8 with a tab
    // inserted at 4 becomes 4..9, so the tab falls inside the selection.
    const qsizetype newEnd = length == 0 ? newStart : edits.map(start + length, true);
    replace(edits.from(), edits.to(), edits.replacement(text), kind, newStart, newEnd - newStart);
}

void MarkupCommands::ToggleComment()
{
    const QString text = m_txtWrite.text();
    const SourceLines::Block block =
        SourceLines::selected(text, m_txtWrite.selStart(), m_txtWrite.selLength());
    const std::vector<Line> lines = linesOf(text, block);
    const Line &first = lines.front();
    const CommentSyntax syntax =
        CommentSyntax::at(text, first.start + SourceLines::indentOf(text, first.start, first.end));
    LineEdits edits;

    // With script line comments each line gets its own opening. With block syntaxes, the text is
    // wrapped once.
    if (syntax.perLine()) {
        std::vector<Line> filled;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(filled),
                     [&](const Line &line) { return !isBlank(text, line); });
        // When every line is blank, an opening and a space go in at the first line's indentation,
        // so typing can follow it.
        if (filled.empty()) {
            edits.insert(first.start + SourceLines::indentOf(text, first.start, first.end),
                         syntax.open + u' ');
            apply(edits, EditKind::ReplaceText);
            return;
        }
        const auto indent = [&](const Line &line) {
            return SourceLines::indentOf(text, line.start, line.end);
        };
        // The lines count as commented only if every non-blank line starts with the opening after
        // its indent. A single uncommented line makes the command comment the whole block.
        const bool commented = std::all_of(filled.begin(), filled.end(), [&](const Line &line) {
            return QStringView(text).mid(line.start + indent(line)).startsWith(syntax.open);
        });
        // Openings go at the smallest indent so they line up. For lines indented 4 and 8, both get
        // "// " at column 4.
        qsizetype column = std::numeric_limits<qsizetype>::max();
        for (const Line &line : filled)
            column = std::min(column, indent(line));
        for (const Line &line : filled) {
            if (commented) {
                const qsizetype at = line.start + indent(line);
                const qsizetype after = at + syntax.open.size();
                // The space after the opening is removed too when it is there.
                edits.remove(at, syntax.open.size() +
                                     (after < line.end && text.at(after) == u' ' ? 1 : 0));
            } else {
                edits.insert(line.start + column, syntax.open + u' ');
            }
        }
        apply(edits, EditKind::ReplaceText);
        return;
    }

    // The text of the lines without the white space around it.
    qsizetype from = block.start;
    // from and to trim white space across the whole block, including the line breaks between its
    // lines.
    while (from < block.end && isWhite(text.at(from)))
        ++from;
    qsizetype to = block.end;
    while (to > from && isWhite(text.at(to - 1)))
        --to;
    if (from == to) {
        // Nothing to comment out: an empty comment, with the caret inside.
        const qsizetype at = block.start + SourceLines::indentOf(text, block.start, block.end);
        // The opening, two spaces and the closing go in at the indent, and the caret lands between
        // the spaces. For HTML at 0 the text is "<!--  -->", with the caret at 5.
        replace(at, at, syntax.open + QStringLiteral("  ") + syntax.close, EditKind::AddText,
                at + syntax.open.size() + 1, 0);
        return;
    }
    // The whole trimmed text, taken as one comment, is checked before the lines are checked one by
    // one.
    if (isOneComment(text, from, to, syntax)) {
        uncomment(text, from, to, syntax, edits);
        apply(edits, EditKind::ReplaceText);
        return;
    }
    // Lines that are each a comment of their own come out of them all.
    bool eachOne = true;
    for (const Line &line : lines) {
        if (isBlank(text, line))
            continue;
        // Trailing white space is trimmed on each line, so a comment followed by spaces still
        // counts as a whole comment.
        qsizetype lineTo = line.end;
        while (lineTo > line.start && isWhite(text.at(lineTo - 1)))
            --lineTo;
        const qsizetype lineFrom = line.start + SourceLines::indentOf(text, line.start, line.end);
        // A single non-blank line that is not a whole comment sends the block to the wrapping step
        // below.
        if (!isOneComment(text, lineFrom, lineTo, syntax)) {
            eachOne = false;
            break;
        }
    }
    if (eachOne) {
        for (const Line &line : lines) {
            if (isBlank(text, line))
                continue;
            qsizetype lineTo = line.end;
            while (lineTo > line.start && isWhite(text.at(lineTo - 1)))
                --lineTo;
            uncomment(text, line.start + SourceLines::indentOf(text, line.start, line.end), lineTo,
                      syntax, edits);
        }
        apply(edits, EditKind::ReplaceText);
        return;
    }
    // Text that already holds a closing would end the new comment early. In that case the command
    // changes nothing and names the closing it found.
    const auto [at, ender] = firstEnder(QStringView(text).mid(from, to - from), 0, syntax);
    if (at >= 0) {
        tell(MarkupTexts::holdsCommentEnd(ender));
        return;
    }
    // The inserts go in order, from before to, since LineEdits takes its changes in order.
    edits.insert(from, syntax.open + u' ');
    edits.insert(to, u' ' + syntax.close);
    apply(edits, EditKind::ReplaceText);
}

void MarkupCommands::Indent()
{
    const QString text = m_txtWrite.text();
    const std::vector<Line> lines =
        linesOf(text, SourceLines::selected(text, m_txtWrite.selStart(), m_txtWrite.selLength()));
    LineEdits edits;
    for (const Line &line : lines) {
        // A lone line always gets a tab, even when empty. In a block of several lines, empty lines
        // stay empty.
        if (lines.size() == 1 || line.end > line.start)
            edits.insert(line.start, QStringLiteral("\t"));
    }
    apply(edits, EditKind::ReplaceText);
}

void MarkupCommands::Outdent()
{
    const QString text = m_txtWrite.text();
    const std::vector<Line> lines =
        linesOf(text, SourceLines::selected(text, m_txtWrite.selStart(), m_txtWrite.selLength()));
    LineEdits edits;
    for (const Line &line : lines) {
        // A leading tab is removed on its own. Otherwise up to kIndentWidth leading spaces go, and
        // a line with no spaces gives a zero change, which LineEdits drops.
        if (line.start < line.end && text.at(line.start) == u'\t') {
            edits.remove(line.start, 1);
            continue;
        }
        qsizetype spaces = 0;
        while (spaces < kIndentWidth && line.start + spaces < line.end &&
               text.at(line.start + spaces) == u' ')
            ++spaces;
        edits.remove(line.start, spaces);
    }
    apply(edits, EditKind::ReplaceText);
}

bool MarkupCommands::tabKey(bool shift)
{
    if (shift) {
        Outdent();
        return true;
    }
    // Tab without Shift indents only a selection that spans a line break. Returning false hands
    // the key back to the caller.
    if (!m_txtWrite.selText().contains(u'\n'))
        return false;
    Indent();
    return true;
}

void MarkupCommands::ExpandSelection()
{
    const std::pair current{m_txtWrite.selStart(), m_txtWrite.selLength()};
    // A selection changed since the last step starts the steps afresh.
    if (m_expanded.empty() || m_expanded.back() != current)
        m_expanded = {current};
    const auto [start, length] = current;
    // The first enclosing range that differs from the selection becomes the new selection. The
    // step is pushed so that ShrinkSelection can go back.
    for (const PageParse::ElementRange &range :
         PageParse::elementsAround(m_txtWrite.text(), start, start + length)) {
        if (range.start == start && range.end == start + length)
            continue; // already selected: the element around it is next
        m_expanded.emplace_back(range.start, range.end - range.start);
        m_txtWrite.setSelStart(range.start);
        m_txtWrite.setSelLength(range.end - range.start);
        return;
    }
}

void MarkupCommands::ShrinkSelection()
{
    const std::pair current{m_txtWrite.selStart(), m_txtWrite.selLength()};
    // Shrinking needs an earlier step to return to, and the selection must still equal the last
    // step. Otherwise the steps are forgotten and the selection stays.
    if (m_expanded.size() < 2 || m_expanded.back() != current) {
        m_expanded.clear();
        return;
    }
    m_expanded.pop_back();
    const auto [start, length] = m_expanded.back();
    m_txtWrite.setSelStart(start);
    m_txtWrite.setSelLength(length);
}

void MarkupCommands::GoToLine()
{
    const QString text = m_txtWrite.text();
    // Lines are counted by '\n'. The caret's line number, counted from 0, is offered plus one as
    // the default answer.
    const qsizetype lines = text.count(u'\n') + 1;
    const qsizetype current = SourceLines::lineNumber(text, m_txtWrite.selStart()) + 1;
    const std::optional<QString> answer = m_inputs.ask(
        MarkupTexts::goToLinePrompt(lines), MarkupTexts::goToLineTitle(), QString::number(current));
    if (!answer)
        return;
    const QString typed = answer->trimmed();
    if (typed.isEmpty())
        return;
    // The pattern accepts a line, or line:column, with optional signs and optional spaces around
    // the colon: "12", "12 : 5" and "-3" all match.
    static const QRegularExpression lineColumn(
        QStringLiteral("^([+-]?[0-9]+)(?:\\s*:\\s*([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch match = lineColumn.match(typed);
    if (!match.hasMatch()) {
        tell(MarkupTexts::notALineNumber(typed));
        return;
    }
    const qsizetype line = std::clamp<qsizetype>(wholeNumber(match.captured(1)), 1, lines);
    const qsizetype start = SourceLines::startOfLine(text, line - 1);
    const qsizetype end = SourceLines::lineEnd(text, start);
    // Column 1 is the line's start, and the largest column is one past the last character. On a
    // 10-character line, "5:99" lands at column 11, the line's end.
    const qsizetype column =
        match.hasCaptured(2)
            ? std::clamp<qsizetype>(wholeNumber(match.captured(2)), 1, end - start + 1)
            : 1;
    qsizetype offset = start + column - 1;
    if (offset > start && offset < end && text.at(offset).isLowSurrogate())
        --offset; // never between the halves of a pair
    m_txtWrite.setSelStart(offset);
    m_txtWrite.setFocus();
}

void MarkupCommands::MoveLinesUp()
{
    moveLines(true);
}

void MarkupCommands::MoveLinesDown()
{
    moveLines(false);
}

void MarkupCommands::moveLines(bool up)
{
    const QString text = m_txtWrite.text();
    const qsizetype selStart = m_txtWrite.selStart();
    const qsizetype selEnd = selStart + m_txtWrite.selLength();
    const SourceLines::Block block = SourceLines::selected(text, selStart, selEnd - selStart);
    const QString lines = text.mid(block.start, block.end - block.start);
    // The neighbour's line end stays between the two; each line keeps its own text.
    qsizetype from = 0;
    qsizetype to = 0;
    QString moved;
    qsizetype shift = 0;
    if (up) {
        // The first line cannot move up. The last line cannot move down, which is the case when no
        // line break follows the block (next equals end).
        if (block.start == 0)
            return;
        const qsizetype prevStart = SourceLines::lineStart(text, block.start - 1);
        const qsizetype prevEnd = SourceLines::lineEnd(text, prevStart);
        // Moving up gives the block, then the break that stood before it, then the previous line,
        // in place of prevStart..block.end. For example, "A\nB" with B selected becomes "B\nA",
        // and the selection shifts by prevStart - block.start, here -2.
        moved = lines + text.mid(prevEnd, block.start - prevEnd) +
                text.mid(prevStart, prevEnd - prevStart);
        from = prevStart;
        to = block.end;
        shift = prevStart - block.start;
    } else {
        if (block.next == block.end)
            return;
        const qsizetype nextEnd = SourceLines::lineEnd(text, block.next);
        const QString lineEnd = text.mid(block.end, block.next - block.end);
        // Moving down gives the next line, then the block's own break, then the block. The
        // selection moves by the next line's length plus that break.
        moved = text.mid(block.next, nextEnd - block.next) + lineEnd + lines;
        from = block.start;
        to = nextEnd;
        shift = nextEnd - block.next + lineEnd.size();
    }
    QString after = text;
    after.replace(from, to - from, moved);
    const qsizetype newStart = selStart + shift;
    // A selection that took in the last line's end takes in its end where it now stands.
    const qsizetype newEnd =
        selEnd > block.end ? SourceLines::afterBreak(after, block.end + shift) : selEnd + shift;
    replace(from, to, moved, EditKind::ReplaceText, newStart, newEnd - newStart);
}

void MarkupCommands::DuplicateLines()
{
    const QString text = m_txtWrite.text();
    const qsizetype selStart = m_txtWrite.selStart();
    const qsizetype selEnd = selStart + m_txtWrite.selLength();
    const SourceLines::Block block = SourceLines::selected(text, selStart, selEnd - selStart);
    const QString lines = text.mid(block.start, block.end - block.start);
    // The last line has no break of its own, so the copy uses the pane's line-end setting instead.
    const QString lineEnd = block.next > block.end ? text.mid(block.end, block.next - block.end)
                                                   : lineEndText(m_txtWrite.lineEnds()).toString();
    // The copy goes after the block, break first, and the selection moves onto the copy. For
    // "ab\n" with the caret at 1, "\nab" goes in at 2 and the caret ends at 4.
    const QString copy = lineEnd + lines;
    const qsizetype shift = copy.size();
    QString after = text;
    after.insert(block.end, copy);
    const qsizetype newEnd =
        selEnd > block.end ? SourceLines::afterBreak(after, block.end + shift) : selEnd + shift;
    replace(block.end, block.end, copy, EditKind::AddText, selStart + shift,
            newEnd - selStart - shift);
}

void MarkupCommands::WrapInTag()
{
    const std::optional<QString> answer =
        m_inputs.ask(MarkupTexts::wrapInTagPrompt(), MarkupTexts::wrapInTagTitle());
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        tell(MarkupTexts::noTagName());
        return;
    }
    if (!isTagName(name)) {
        tell(MarkupTexts::notATagName(name));
        return;
    }
    const QString text = m_txtWrite.text();
    qsizetype from = m_txtWrite.selStart();
    qsizetype to = from + m_txtWrite.selLength();
    // With no selection, the text of the caret's line is wrapped. On a blank line, from equals to,
    // so an empty pair goes in at the caret.
    if (from == to) {
        // The caret's line, without the white space around its text.
        const qsizetype start = SourceLines::lineStart(text, from);
        const qsizetype end = SourceLines::lineEnd(text, start);
        qsizetype textFrom = start + SourceLines::indentOf(text, start, end);
        qsizetype textTo = end;
        while (textTo > textFrom && isWhite(text.at(textTo - 1)))
            --textTo;
        if (textFrom < textTo) {
            from = textFrom;
            to = textTo;
        }
    }
    const QString open = u'<' + name + u'>';
    const QString close = QStringLiteral("</") + name + u'>';
    if (from == to) {
        // For an empty pair the caret goes between the tags, as in "<b>|</b>".
        replace(from, to, open + close, EditKind::AddText, from + open.size(), 0);
        return;
    }
    const QString wrapped = open + text.mid(from, to - from) + close;
    // The wrapped text ends up selected, tags included.
    replace(from, to, wrapped, EditKind::ReplaceText, from, wrapped.size());
}
