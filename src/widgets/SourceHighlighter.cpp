#include "widgets/SourceHighlighter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <utility>

using HtmlLexer::Kind;

namespace {

// A line longer than this is left uncoloured: laying out its colours costs more than a key.
constexpr int kLongestColouredLine = 20000;
// Lines coloured beyond those shown, so a small scroll shows them coloured already.
constexpr int kMarginLines = 20;
// The lexer reads about 100 million characters a second: a few milliseconds a slice.
constexpr qsizetype kCharactersReadPerTurn = qsizetype(1) << 19;

// What a line was coloured with: the colours' generation and the state it started in. Only
// lines that were shown carry one. (The line's user state is not ours: the pane keeps its line
// end there.)
class Colouring : public QTextBlockUserData
{
public:
    int generation = 0; // not coloured yet
    int startState = -1;
};

} // namespace

SourceHighlighter::SourceHighlighter(QPlainTextEdit &edit) : QObject(&edit), m_edit(edit)
{
    m_blockCount = edit.document()->blockCount();
    m_endStates.assign(size_t(m_blockCount), -1);
    setColours(edit.palette().color(QPalette::Text), edit.palette().color(QPalette::Base));
    m_colourTimer.setSingleShot(true);
    m_colourTimer.setInterval(0);
    connect(&m_colourTimer, &QTimer::timeout, this, &SourceHighlighter::colourShown);
    connect(edit.document(), &QTextDocument::contentsChange, this,
            &SourceHighlighter::contentsChanged);
    connect(&edit, &QPlainTextEdit::updateRequest, &m_colourTimer, qOverload<>(&QTimer::start));
}

void SourceHighlighter::setColours(const QColor &text, const QColor &base)
{
    // Dark colours on a light page, light ones on a dark page.
    const bool dark = base.lightnessF() < 0.5;
    const auto colour = [dark](const char *onLight, const char *onDark) {
        return QColor(QString::fromLatin1(dark ? onDark : onLight));
    };
    const std::array<QColor, 9> colours = {
        text,                         // Text
        colour("#1f4fb4", "#8cb8ff"), // Tag
        colour("#9a4f00", "#f0b070"), // Attribute
        colour("#1a7f37", "#8fdc8f"), // Value
        colour("#8a2be2", "#d0a0ff"), // Entity
        colour("#6e7781", "#9aa4ad"), // Comment
        colour("#6e7781", "#9aa4ad"), // Doctype
        colour("#00707a", "#70d8e0"), // Css
        colour("#a0306a", "#f090c0"), // Script
    };
    for (size_t i = 0; i < colours.size(); ++i) {
        m_formats[i] = QTextCharFormat();
        if (i != size_t(Kind::Text))
            m_formats[i].setForeground(colours[i]);
    }
    m_formats[size_t(Kind::Comment)].setFontItalic(true);
    ++m_generation;
    m_colourTimer.start();
}

void SourceHighlighter::contentsChanged(int position, int, int added)
{
    if (m_restyling)
        return;
    QTextDocument *doc = m_edit.document();
    const int first = doc->findBlock(position).blockNumber();
    const int last = std::max(first, doc->findBlock(position + added).blockNumber());
    const int count = doc->blockCount();
    const int delta = count - m_blockCount;
    m_blockCount = count;
    // The end states of the lines after the edit move with their lines.
    const auto at =
        m_endStates.begin() + std::min<qsizetype>(first + 1, qsizetype(m_endStates.size()));
    if (delta > 0)
        m_endStates.insert(at, size_t(delta), -1);
    else if (delta < 0)
        m_endStates.erase(at, at + std::min<qsizetype>(-delta, m_endStates.end() - at));
    m_endStates.resize(size_t(count), -1);
    m_validBlocks = std::min(m_validBlocks, first);
    if (m_knownBlocks > first)
        m_knownBlocks = std::max(first, m_knownBlocks + delta);
    if (m_dirtyEnd > first)
        m_dirtyEnd = std::max(first, m_dirtyEnd + delta);
    m_dirtyEnd = std::max(m_dirtyEnd, last);
    // The lines edited are coloured anew.
    QTextBlock b = doc->findBlockByNumber(first);
    for (int n = first; b.isValid() && n <= last; ++n, b = b.next()) {
        if (auto *done = static_cast<Colouring *>(b.userData()))
            done->generation = 0;
    }
    // A line shown and typed into takes its new colours now, before the widget lays it out:
    // its colours a moment later would cost a second layout and repaint of the line at each
    // key (typed anywhere before a line's last tag).
    QTextBlock typed = doc->findBlockByNumber(first);
    if (first == last && m_validBlocks >= first && typed.userData()) {
        m_restyling = true;
        colour(typed, stateBefore(first));
        m_restyling = false;
    }
    m_colourTimer.start();
}

int SourceHighlighter::stateBefore(int blockNumber)
{
    readStates(blockNumber, std::numeric_limits<qsizetype>::max());
    return blockNumber <= 0 ? HtmlLexer::kStart : m_endStates[size_t(blockNumber - 1)];
}

bool SourceHighlighter::readStates(int blockNumber, qsizetype budget)
{
    if (blockNumber <= 0 || m_validBlocks >= blockNumber)
        return true;
    QTextDocument *doc = m_edit.document();
    QTextBlock b = doc->findBlockByNumber(m_validBlocks);
    int state = m_validBlocks == 0 ? HtmlLexer::kStart : m_endStates[size_t(m_validBlocks - 1)];
    std::vector<HtmlLexer::Span> scratch;
    while (b.isValid() && m_validBlocks < blockNumber && budget > 0) {
        scratch.clear();
        const QString text = b.text();
        budget -= text.size() + 1;
        const int end = HtmlLexer::lexLine(text, state, &scratch);
        const int number = m_validBlocks++;
        const int before = std::exchange(m_endStates[size_t(number)], end);
        // Past the edits, a line that ends as it did before leaves every line after it
        // as it was.
        if (number > m_dirtyEnd && number < m_knownBlocks && before == end) {
            m_validBlocks = m_knownBlocks;
            m_dirtyEnd = -1;
            break;
        }
        state = end;
        b = b.next();
    }
    m_knownBlocks = std::max(m_knownBlocks, m_validBlocks);
    return m_validBlocks >= blockNumber;
}

void SourceHighlighter::colour(QTextBlock &block, int state)
{
    QList<QTextLayout::FormatRange> ranges;
    if (block.length() <= kLongestColouredLine) {
        std::vector<HtmlLexer::Span> spans;
        HtmlLexer::lexLine(block.text(), state, &spans);
        ranges.reserve(qsizetype(spans.size()));
        for (const HtmlLexer::Span &span : spans)
            ranges.append({span.start, span.length, m_formats[size_t(span.kind)]});
    }
    auto *done = static_cast<Colouring *>(block.userData());
    if (!done) {
        done = new Colouring;
        block.setUserData(done);
    }
    done->generation = m_generation;
    done->startState = state;
    // A line whose colours stand as they were (a key typed after its last tag) is left alone:
    // new colours cost a layout of the line and a repaint of the pane.
    if (ranges == block.layout()->formats())
        return;
    block.layout()->setFormats(ranges);
    m_edit.document()->markContentsDirty(block.position(), block.length());
}

void SourceHighlighter::colourShown()
{
    QTextDocument *doc = m_edit.document();
    // The lines shown, and a few more. The scroll bar counts lines as they are wrapped, as
    // the document's line numbers do.
    const auto blockAtLine = [doc](int line) {
        const QTextBlock block = doc->findBlockByLineNumber(line);
        return block.isValid() ? block.blockNumber() : doc->blockCount() - 1;
    };
    const int top = m_edit.verticalScrollBar()->value();
    const int first = blockAtLine(top);
    const int until = blockAtLine(top + m_edit.viewport()->height() /
                                            std::max(1, m_edit.fontMetrics().lineSpacing())) +
                      kMarginLines;
    // Far down a large page, the lines above are read a slice at a time, between the
    // window's other events, and the lines shown are coloured once they are all read.
    if (!readStates(first, kCharactersReadPerTurn)) {
        m_colourTimer.start();
        return;
    }
    m_restyling = true;
    int state = stateBefore(first);
    for (QTextBlock b = doc->findBlockByNumber(first); b.isValid() && b.blockNumber() <= until;
         b = b.next()) {
        const auto *done = static_cast<const Colouring *>(b.userData());
        if (!done || done->generation != m_generation || done->startState != state)
            colour(b, state);
        const int number = b.blockNumber();
        state = number + 1 <= m_validBlocks ? m_endStates[size_t(number)] : stateBefore(number + 1);
    }
    m_restyling = false;
}

HtmlLexer::Kind SourceHighlighter::kindAt(int position)
{
    const QTextBlock block = m_edit.document()->findBlock(position);
    std::vector<HtmlLexer::Span> spans;
    HtmlLexer::lexLine(block.text(), stateBefore(block.blockNumber()), &spans);
    const int at = position - block.position();
    for (const HtmlLexer::Span &span : spans) {
        if (at >= span.start && at < span.start + span.length)
            return span.kind;
    }
    return Kind::Text;
}
