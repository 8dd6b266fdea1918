#pragma once

#include <QString>

// A text kept in step with small edits without moving the rest of it at each one: the
// edits near one place gather in a window apart from the text, which takes them in one move
// when an edit falls elsewhere or the whole text is read. Typing into the middle of a large
// page so costs the length of the window, not of the page.
class TextCache
{
public:
    void assign(const QString &text)
    {
        m_text = text;
        m_windowed = false;
    }

    qsizetype size() const
    {
        return m_windowed ? m_text.size() - m_windowTaken + m_window.size() : m_text.size();
    }

    // The whole text, with every edit in it.
    const QString &whole() const
    {
        settle();
        return m_text;
    }

    QString mid(qsizetype position, qsizetype length) const
    {
        if (m_windowed) {
            const qsizetype windowEnd = m_windowAt + m_window.size();
            if (position >= m_windowAt && position + length <= windowEnd)
                return m_window.mid(position - m_windowAt, length);
            if (position + length <= m_windowAt)
                return m_text.mid(position, length);
            if (position >= windowEnd)
                return m_text.mid(position - m_window.size() + m_windowTaken, length);
            settle();
        }
        return m_text.mid(position, length);
    }

    // length characters at position give way to added.
    void replace(qsizetype position, qsizetype length, const QString &added)
    {
        if (m_windowed && position >= m_windowAt &&
            position + length <= m_windowAt + m_window.size() && m_window.size() < kMaxWindow) {
            m_window.replace(position - m_windowAt, length, added);
            return;
        }
        settle();
        m_windowed = true;
        m_windowAt = position;
        m_windowTaken = length;
        m_window = added;
    }

    // The whole text as the pieces it is kept in, shared rather than copied: text with
    // windowTaken characters at windowAt standing for window. For a reader on another
    // thread, which must not wait for the pieces to be joined.
    struct Pieces
    {
        QString text;
        QString window;
        qsizetype windowAt = 0;
        qsizetype windowTaken = 0;
    };
    Pieces pieces() const
    {
        if (!m_windowed)
            return {m_text, QString(), 0, 0};
        return {m_text, m_window, m_windowAt, m_windowTaken};
    }

private:
    static constexpr qsizetype kMaxWindow = 64 * 1024;

    // Takes the window's edits into the text.
    void settle() const
    {
        if (!m_windowed)
            return;
        m_text.replace(m_windowAt, m_windowTaken, m_window);
        m_window.clear();
        m_windowed = false;
    }

    mutable QString m_text;
    // While m_windowed, the m_windowTaken characters of m_text at m_windowAt stand for
    // m_window.
    mutable QString m_window;
    mutable bool m_windowed = false;
    qsizetype m_windowAt = 0;
    qsizetype m_windowTaken = 0;
};
