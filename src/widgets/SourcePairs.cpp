/*
 * Finds the marks for a caret. The character after the caret is tried first, then the one before
 * it. A bracket is matched by counting depth through the document. A quote is matched by counting
 * quotes on its line. Only when both characters fail, and the highlighter calls the caret's token
 * a tag, are tag names matched line by line. Each search gives up after a fixed number of
 * characters or lines and then returns no marks.
 */
#include "widgets/SourcePairs.h"

#include "widgets/SourceHighlighter.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace SourcePairs {

namespace {

// How far a partner is looked for: further than a page is shown, not across a whole book.
constexpr int kFarthestChars = 200000;
// Counted in blocks, with the caret's own block counted as the first.
constexpr int kFarthestLines = 5000;

QTextCursor range(QTextDocument &document, int from, int length)
{
    QTextCursor c(&document);
    c.setPosition(from);
    c.setPosition(from + length, QTextCursor::KeepAnchor);
    return c;
}

// Walks forward from an opening bracket or backward from a closing one. The starting character
// sets the depth to 1, each like bracket raises it, and each partner lowers it. The partner that
// brings the depth to 0 is returned; for example, from the first '(' of (a(b)) the depth goes 1,
// 2, 1, 0 at the last ')'. Brackets inside strings or comments count the same as any other.
int partnerBracket(QTextDocument &document, int at, QChar c)
{
    static const QString opening = QStringLiteral("([{");
    static const QString closing = QStringLiteral(")]}");
    const qsizetype open = opening.indexOf(c);
    const bool forward = open >= 0;
    const QChar mine = c;
    const QChar other = forward ? closing[open] : opening[closing.indexOf(c)];
    int depth = 0;
    const int end = document.characterCount();
    for (int i = at, steps = 0; i >= 0 && i < end && steps < kFarthestChars;
         i += forward ? 1 : -1, ++steps) {
        const QChar here = document.characterAt(i);
        if (here == mine)
            ++depth;
        else if (here == other && --depth == 0)
            return i;
    }
    return -1;
}

// An even number of the same quote before this one on the line makes it an opener, matched with
// the next; an odd number makes it a closer, matched with the previous. For example, in a="x"
// b="y" the third quote has two before it and pairs with the fourth.
QList<QTextCursor> quotePair(QTextDocument &document, int at, QChar quote)
{
    const QTextBlock block = document.findBlock(at);
    const QString text = block.text();
    const int column = at - block.position();
    const qsizetype before = text.left(column).count(quote);
    const qsizetype partner =
        before % 2 == 0 ? text.indexOf(quote, column + 1) : text.lastIndexOf(quote, column - 1);
    if (partner < 0)
        return {};
    return {range(document, at, 1), range(document, block.position() + int(partner), 1)};
}

// Takes the last '<' at or before the caret on its line, and gives no marks unless a tag name
// starts there and the caret sits inside the '<', the optional '/' and the name.
QList<QTextCursor> tagPair(QTextDocument &document, int at)
{
    const QTextBlock block = document.findBlock(at);
    const QString text = block.text();
    const qsizetype lt = text.lastIndexOf(u'<', at - block.position());
    if (lt < 0)
        return {};
    static const QRegularExpression nameAt(QStringLiteral("\\G<(/?)([A-Za-z][A-Za-z0-9:_.-]*)"));
    const QRegularExpressionMatch own = nameAt.match(text, lt);
    // For example, with <div at column 4 the match is four characters long, so the caret may be at
    // any column from 4 to 8.
    if (!own.hasMatch() || at - block.position() > lt + own.capturedLength())
        return {};
    const bool closing = !own.captured(1).isEmpty();
    const QString name = own.captured(2);
    // The caret stays by one tag while a line is typed: its pattern is made once, not at
    // every key (a pattern costs more to make than to run over a few lines).
    static QString lastName;
    static QRegularExpression tag;
    // The pattern is rebuilt only when the name differs, ignoring case; the empty-pattern test
    // makes the very first call build it.
    if (name.compare(lastName, Qt::CaseInsensitive) != 0 || !tag.isValid() ||
        tag.pattern().isEmpty()) {
        lastName = name;
        // The lookahead keeps <b from matching <br or <body.
        tag = QRegularExpression(
            QStringLiteral("<(/?)%1(?![A-Za-z0-9:_.-])").arg(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption);
    }
    int depth = 0;
    QTextBlock b = block;
    // Scans whole lines outward from the caret's own, forward for a start tag and backward for an
    // end tag; depth counts the further tags of the caret's own kind, each of which takes a
    // partner first.
    for (int lines = 0; b.isValid() && lines < kFarthestLines; ++lines) {
        const QString line = b.text();
        QList<QRegularExpressionMatch> matches;
        for (auto it = tag.globalMatch(line); it.hasNext();)
            matches.append(it.next());
        // Only what lies past the caret's own tag, in the direction of its partner.
        for (qsizetype k = 0; k < matches.size(); ++k) {
            const QRegularExpressionMatch &m =
                closing ? matches[matches.size() - 1 - k] : matches[k];
            const int pos = b.position() + int(m.capturedStart());
            const int ownPos = block.position() + int(lt);
            // Skips the caret's own tag and anything on its far side; this only matters on the
            // caret's own line.
            if (closing ? pos >= ownPos : pos <= ownPos)
                continue;
            const bool isClose = !m.captured(1).isEmpty();
            // For example, from <b> over <b>x</b></b>: the inner <b raises depth to 1, the first
            // </b brings it back to 0, and the second </b finds 0 and is the partner. Both marks
            // cover the '<' or '</' and the name.
            if (isClose == closing)
                ++depth;
            else if (depth-- == 0)
                return {range(document, ownPos, int(own.capturedLength())),
                        range(document, pos, int(m.capturedLength()))};
        }
        b = closing ? b.previous() : b.next();
    }
    return {};
}

} // namespace

// With a bracket on both sides, the one after the caret wins. The document's last position, its
// final paragraph separator, is never tested.
QList<QTextCursor> at(QTextDocument &document, int position, SourceHighlighter &highlighter)
{
    static const QString brackets = QStringLiteral("()[]{}");
    for (const int p : {position, position - 1}) {
        if (p < 0 || p >= document.characterCount() - 1)
            continue;
        const QChar c = document.characterAt(p);
        if (brackets.contains(c)) {
            // A bracket with no partner in range falls through, and the other side of the caret is
            // tried next.
            const int partner = partnerBracket(document, p, c);
            if (partner >= 0)
                return {range(document, p, 1), range(document, partner, 1)};
        }
        if (c == u'"' || c == u'\'') {
            const QList<QTextCursor> pair = quotePair(document, p, c);
            if (!pair.isEmpty())
                return pair;
        }
    }
    // The highlighter is asked about the position after the caret, and only after neither
    // neighbouring character gave a pair.
    if (position < document.characterCount() - 1 &&
        highlighter.kindAt(position) == HtmlLexer::Kind::Tag)
        return tagPair(document, position);
    return {};
}

} // namespace SourcePairs
