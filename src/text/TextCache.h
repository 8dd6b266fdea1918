#pragma once

#include <QList>
#include <QString>

#include <algorithm>

// A text kept in step with small edits without moving the rest of it at each one: the
// edits near one place gather in a window apart from the text. A few places may each have
// their window, so an edit far from the last one costs no more than a near one; the text
// takes the windows in one move when there are too many or the whole text is read. Typing
// into a large page so costs the length of a window, not of the page.
class TextCache
{
public:
    // Edits gathered in one place: the taken characters of the text at at (counted in the
    // text without the windows) give way to text.
    struct Window
    {
        qsizetype at = 0;
        qsizetype taken = 0;
        QString text;
    };

    // The whole text as the pieces it is kept in, shared rather than copied: for a reader on
    // another thread, which must not wait for the pieces to be joined.
    struct Pieces
    {
        QString text;
        QList<Window> windows; // in the order of the text, none overlapping another

        qsizetype size() const
        {
            qsizetype n = text.size();
            for (const Window &w : windows)
                n += w.text.size() - w.taken;
            return n;
        }
        // Calls f with each run of the whole text, in order.
        template <typename F> void forEachRun(F &&f) const
        {
            qsizetype from = 0;
            for (const Window &w : windows) {
                f(QStringView(text).sliced(from, w.at - from));
                f(QStringView(w.text));
                from = w.at + w.taken;
            }
            f(QStringView(text).sliced(from));
        }
    };

    void assign(const QString &text)
    {
        m_pieces.text = text;
        m_pieces.windows.clear();
    }

    qsizetype size() const { return m_pieces.size(); }

    // The whole text, with every edit in it.
    const QString &whole() const
    {
        settle();
        return m_pieces.text;
    }

    // The length characters at position (to the end when length is negative).
    QString mid(qsizetype position, qsizetype length) const
    {
        if (m_pieces.windows.isEmpty())
            return m_pieces.text.mid(position, length);
        const qsizetype total = size();
        position = std::clamp<qsizetype>(position, 0, total);
        const qsizetype end = length < 0 ? total : std::min(total, position + length);
        QString out;
        qsizetype runStart = 0;
        m_pieces.forEachRun([&](QStringView run) {
            const qsizetype runEnd = runStart + run.size();
            const qsizetype from = std::max(position, runStart);
            const qsizetype to = std::min(end, runEnd);
            if (from < to)
                out += run.sliced(from - runStart, to - from);
            runStart = runEnd;
        });
        return out;
    }

    // length characters at position give way to added.
    void replace(qsizetype position, qsizetype length, const QString &added)
    {
        QList<Window> &windows = m_pieces.windows;
        const QString &text = m_pieces.text;
        qsizetype shift = 0; // how far the windows before the one looked at move the text
        qsizetype i = 0;
        for (; i < windows.size(); ++i) {
            const qsizetype at = windows[i].at + shift;
            const qsizetype end = at + windows[i].text.size();
            if (position + length < at)
                break; // before this window, apart from it
            if (position <= end) {
                // In the window or at its edge: it grows to take in the characters of the
                // text that the edit reaches beside it, unless another window is there.
                const qsizetype before = std::max<qsizetype>(0, at - position);
                const qsizetype after = std::max<qsizetype>(0, position + length - end);
                const qsizetype from = windows[i].at - before;
                const qsizetype to = windows[i].at + windows[i].taken + after;
                const bool apart =
                    (i == 0 || windows[i - 1].at + windows[i - 1].taken <= from) &&
                    (i + 1 == windows.size() ? to <= text.size() : to <= windows[i + 1].at);
                if (!apart || windows[i].text.size() + before + after >= kMaxWindow)
                    break;
                Window &w = windows[i];
                if (before > 0 || after > 0)
                    w.text =
                        text.sliced(from, before) + w.text + text.sliced(w.at + w.taken, after);
                w.at = from;
                w.taken = to - from;
                w.text.replace(position - (at - before), length, added);
                return;
            }
            shift += windows[i].text.size() - windows[i].taken;
        }
        if (i < windows.size() && position + length >= windows[i].at + shift) {
            // The window reached is full, or the edit spans more than one.
        } else if (windows.size() < kMaxWindows) {
            windows.insert(i, Window{position - shift, length, added});
            return;
        }
        settle();
        windows = {Window{position, length, added}};
    }

    Pieces pieces() const { return m_pieces; }

private:
    static constexpr qsizetype kMaxWindow = 64 * 1024;
    static constexpr qsizetype kMaxWindows = 16;

    // Takes the windows' edits into the text.
    void settle() const
    {
        QList<Window> &windows = m_pieces.windows;
        if (windows.isEmpty())
            return;
        if (windows.size() == 1) {
            m_pieces.text.replace(windows[0].at, windows[0].taken, windows[0].text);
        } else {
            QString whole;
            whole.reserve(size());
            m_pieces.forEachRun([&whole](QStringView run) { whole += run; });
            m_pieces.text = std::move(whole);
        }
        windows.clear();
    }

    mutable Pieces m_pieces;
};
