/*
 * Keeps a text buffer with a selection, given as a start offset and a length. Each change is
 * reported through announce() with its offset, the removed text and the inserted text.
 */
#include "app/BufferPane.h"

#include <algorithm>

void BufferPane::setText(const QString &text)
{
    const QString old = m_text;
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    announce(0, old, text);
}

// An offset between CR and LF moves back onto the CR, so a selection never splits a line end: in
// "a\r\nb", offset 2 becomes 1.
qsizetype BufferPane::notInsideLineEnd(qsizetype offset) const
{
    const bool inside = offset > 0 && offset < m_text.size() && m_text.at(offset) == u'\n' &&
                        m_text.at(offset - 1) == u'\r';
    return inside ? offset - 1 : offset;
}

void BufferPane::setSelStart(qsizetype offset)
{
    m_selStart = notInsideLineEnd(std::clamp<qsizetype>(offset, 0, m_text.size()));
    m_selLength = 0;
}

void BufferPane::setSelLength(qsizetype length)
{
    // The length is clamped so the selection ends within the text, and its end is then moved off
    // any CR LF pair.
    const qsizetype end = m_selStart + std::clamp<qsizetype>(length, 0, m_text.size() - m_selStart);
    m_selLength = notInsideLineEnd(end) - m_selStart;
}

void BufferPane::setSelText(const QString &text)
{
    const qsizetype start = m_selStart;
    const QString removed = selText();
    m_text.replace(m_selStart, m_selLength, text);
    // The caret ends after the inserted text, with nothing selected.
    m_selStart += text.size();
    m_selLength = 0;
    announce(start, removed, text);
}
