/*
 * Collects ordered, non-overlapping replacements and turns them into one replacement of the span
 * they cover, mapping old offsets to where they land after the changes.
 */
#include "markup/LineEdits.h"

void LineEdits::replace(qsizetype at, qsizetype removed, const QString &added)
{
    // A change that neither removes nor adds anything is dropped, so isEmpty reports only real
    // changes.
    if (removed == 0 && added.isEmpty())
        return;
    m_changes.push_back({at, removed, added});
}

qsizetype LineEdits::from() const
{
    return m_changes.empty() ? 0 : m_changes.front().at;
}

qsizetype LineEdits::to() const
{
    return m_changes.empty() ? 0 : m_changes.back().at + m_changes.back().removed;
}

QString LineEdits::replacement(QStringView text) const
{
    QString out;
    qsizetype pos = from();
    for (const Change &change : m_changes) {
        // The loop copies the untouched text between changes. For example, changes (2, 1, "X") and
        // (5, 0, "Y") over "abcdefg" give from 2, to 5 and "XdeY".
        out += text.mid(pos, change.at - pos);
        out += change.added;
        pos = change.at + change.removed;
    }
    return out;
}

qsizetype LineEdits::map(qsizetype offset, bool after) const
{
    qsizetype shift = 0;
    for (const Change &change : m_changes) {
        const qsizetype end = change.at + change.removed;
        // With those two changes, offset 5 maps to 5 when after is false. When after is true it
        // maps to 6, past the "Y", because the net shift of the first change is 0.
        if (offset < change.at || (offset == change.at && change.removed == 0 && !after))
            break;
        if (offset < end)
            return change.at + shift + (after ? change.added.size() : 0);
        shift += change.added.size() - change.removed;
    }
    return offset + shift;
}
