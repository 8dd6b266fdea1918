/*
 * Keeps the pane's text and selection in plain fields, clamping every selection to the text and
 * passing each change to announce with its start, removed and inserted text.
 */
#include "text/BufferPane.h"

#include <algorithm>

void BufferPane::setText(const QString &text)
{
    const QString old = m_text;
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
    announce(0, old, text);
}

void BufferPane::setSelStart(qsizetype offset)
{
    m_selStart = std::clamp<qsizetype>(offset, 0, m_text.size());
    m_selLength = 0;
}

void BufferPane::setSelLength(qsizetype length)
{
    m_selLength = std::clamp<qsizetype>(length, 0, m_text.size() - m_selStart);
}

void BufferPane::setSelText(const QString &text)
{
    const qsizetype start = m_selStart;
    const QString removed = selText();
    m_text.replace(m_selStart, m_selLength, text);
    // The caret lands just after the inserted text.
    m_selStart += text.size();
    m_selLength = 0;
    announce(start, removed, text);
}
