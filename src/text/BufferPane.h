#pragma once

#include "text/SourcePane.h"

// An in-memory source pane: the contract without a widget, for logic and tests.
class BufferPane : public SourcePane
{
    Q_OBJECT
public:
    using SourcePane::SourcePane;

    QString text() const override { return m_text; }
    void setText(const QString &text) override;
    qsizetype selStart() const override { return m_selStart; }
    void setSelStart(qsizetype offset) override;
    qsizetype selLength() const override { return m_selLength; }
    void setSelLength(qsizetype length) override;
    QString selText() const override { return m_text.mid(m_selStart, m_selLength); }
    void setSelText(const QString &text) override;
    void setFocus() override { ++m_focusCount; }

    // How many times setFocus() was called; lets tests see focus moves.
    int focusCount() const { return m_focusCount; }

private:
    QString m_text;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    int m_focusCount = 0;
};
