/*
 * Keeps a source pane's text and selection in plain fields so the edit logic can be tested without
 * a widget; setting the text or the selected text passes the change to announce, and focus
 * requests are only counted.
 */
#pragma once

#include "text/SourcePane.h"

#include <algorithm>

// An in-memory source pane: the contract without a widget, for the logic's tests.
class BufferPane : public SourcePane
{
public:
    using SourcePane::SourcePane;

    QString text() const override { return m_text; }
    void setText(const QString &text) override
    {
        const QString old = m_text;
        m_text = text;
        m_selStart = 0;
        m_selLength = 0;
        announce(0, old, text);
    }
    qsizetype selStart() const override { return m_selStart; }
    void setSelStart(qsizetype offset) override
    {
        // Setting the start drops the length, so a caller sets the start before the length; an
        // offset of 10 on a 4-character text gives 4.
        m_selStart = std::clamp<qsizetype>(offset, 0, m_text.size());
        m_selLength = 0;
    }
    qsizetype selLength() const override { return m_selLength; }
    void setSelLength(qsizetype length) override
    {
        m_selLength = std::clamp<qsizetype>(length, 0, m_text.size() - m_selStart);
    }
    QString selText() const override { return m_text.mid(m_selStart, m_selLength); }
    void setSelText(const QString &text) override
    {
        const qsizetype start = m_selStart;
        const QString removed = selText();
        // With "abcdef", start 2 and length 3, inserting "XY" gives "abXYf", caret at 4, announced
        // as (2, "cde", "XY").
        m_text.replace(m_selStart, m_selLength, text);
        m_selStart += text.size();
        m_selLength = 0;
        announce(start, removed, text);
    }
    void setFocus() override { ++m_focusCount; }

    // How many times setFocus() was called; lets tests see focus moves.
    int focusCount() const { return m_focusCount; }

private:
    QString m_text;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    int m_focusCount = 0;
};
