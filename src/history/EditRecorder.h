#pragma once

#include <QObject>
#include <QString>

class EditHistory;
class SourcePane;

// Turns every change of the document text into edit records. Characters typed one after
// another merge into one "Add Text", Backspace or Delete presses into one "Delete Text",
// until the caret moves elsewhere, another kind of edit comes, or a line break is typed.
class EditRecorder : public QObject
{
    Q_OBJECT
public:
    EditRecorder(SourcePane &pane, EditHistory &history, QObject *parent = nullptr);

    // Recording can be switched off (benchmarks compare with it off).
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    void onEdited(qsizetype start, const QString &removed, const QString &added, int kind);

    EditHistory &m_history;
    bool m_enabled = true;
    // The record typing may still grow, and where the caret stands after it.
    bool m_mergeable = false;
};
