#pragma once

#include "text/EditKind.h"
#include "text/Page.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class EditHistory;
class SourcePane;
struct EditRecord;

// Turns every change of the document text into edit records. Characters typed one after
// another merge into one "Add Text" (or into the "Replace Text" of typing over a
// selection), Backspace or Delete presses into one "Delete Text", until the caret moves
// elsewhere, any other edit comes, an Undo or a Redo runs, or a line break is typed. A
// change that changes no character records nothing.
class EditRecorder : public QObject
{
    Q_OBJECT
public:
    EditRecorder(SourcePane &pane, EditHistory &history, QObject *parent = nullptr);

    // Recording can be switched off (benchmarks compare with it off).
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The next change replaces the whole page and the document's identity with it; its
    // record carries both identities.
    void setNextIdentity(const PageIdentity &before, const PageIdentity &after);

private:
    void onEdited(qsizetype start, const QString &removed, const QString &added, EditKind kind);

    EditHistory &m_history;
    bool m_enabled = true;
    // The record that typing may still grow, while it is the top of the undo stack.
    std::weak_ptr<EditRecord> m_open;
    std::optional<PageIdentity> m_nextBefore;
    std::optional<PageIdentity> m_nextAfter;
};
