#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Small changes to the lines of a text, gathered in order so that a command makes them as
// one edit, and the caret and the selection follow them.
class LineEdits
{
public:
    // Puts added in place of the removed characters from at on. Each change starts at or
    // after the end of the one before.
    void replace(qsizetype at, qsizetype removed, const QString &added);
    void insert(qsizetype at, const QString &added) { replace(at, 0, added); }
    void remove(qsizetype at, qsizetype removed) { replace(at, removed, QString()); }

    bool isEmpty() const { return m_changes.empty(); }
    // The stretch of the text that the changes span, and what it becomes.
    qsizetype from() const;
    qsizetype to() const;
    QString replacement(QStringView text) const;

    // Where offset of the text before the changes is after them. An offset where text is
    // put in goes after it when after is true, before it otherwise; an offset in removed text
    // goes to where the removal was.
    qsizetype map(qsizetype offset, bool after) const;

private:
    struct Change
    {
        qsizetype at;
        qsizetype removed;
        QString added;
    };
    std::vector<Change> m_changes;
};
