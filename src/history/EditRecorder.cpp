#include "history/EditRecorder.h"

#include "history/EditHistory.h"
#include "text/SourcePane.h"

#include <utility>

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

EditRecorder::EditRecorder(SourcePane &pane, EditHistory &history, QObject *parent)
    : QObject(parent), m_history(history)
{
    connect(&pane, &SourcePane::edited, this, &EditRecorder::onEdited);
}

void EditRecorder::setNextIdentity(const PageIdentity &before, const PageIdentity &after)
{
    m_nextBefore = before;
    m_nextAfter = after;
}

void EditRecorder::onEdited(qsizetype start, const QString &removed, const QString &added,
                            EditKind kind)
{
    // An identity belongs to the one change that follows it, recorded or not.
    const std::optional<PageIdentity> identityBefore = std::exchange(m_nextBefore, std::nullopt);
    const std::optional<PageIdentity> identityAfter = std::exchange(m_nextAfter, std::nullopt);
    if (m_history.applying()) {
        m_open.reset(); // an Undo or a Redo ends a typing run
        return;
    }
    if (!m_enabled)
        return;
    const bool identityChanges = identityBefore != identityAfter;
    if (removed == added && !identityChanges)
        return; // nothing changed: no record, and the redo stack stays

    m_history.clearRedo();

    const bool typing = kind == EditKind::Typed;
    const std::shared_ptr<EditRecord> top =
        m_history.undoStack().isEmpty() ? nullptr : m_history.undoStack().last();
    if (typing && top && top == m_open.lock()) {
        const bool breaks = hasLineBreak(added) || hasLineBreak(removed);
        if (!breaks && removed.isEmpty() &&
            (top->ModifyType == EditKind::AddText || top->ModifyType == EditKind::ReplaceText) &&
            start == top->lStart + top->sAddText.size()) {
            top->sAddText += added;
            return;
        }
        if (!breaks && added.isEmpty() && top->ModifyType == EditKind::DeleteText &&
            top->sAddText.isEmpty()) {
            if (start + removed.size() == top->lStart) { // Backspace
                top->sDelText.prepend(removed);
                top->lStart = start;
                return;
            }
            if (start == top->lStart) { // Delete
                top->sDelText += removed;
                return;
            }
        }
    }

    auto record = std::make_shared<EditRecord>();
    record->sAddText = added;
    record->sDelText = removed;
    record->lStart = start;
    if (identityChanges) {
        record->identityBefore = identityBefore;
        record->identityAfter = identityAfter;
    }
    if (!typing)
        record->ModifyType = kind;
    else if (removed.isEmpty())
        record->ModifyType = EditKind::AddText;
    else if (added.isEmpty())
        record->ModifyType = EditKind::DeleteText;
    else
        record->ModifyType = EditKind::ReplaceText;
    // Typing goes on growing this record unless it holds a line break or came from a
    // command; typing over a selection goes on as one "Replace Text".
    const bool grows = typing && !hasLineBreak(added) && !hasLineBreak(removed);
    m_open.reset();
    if (grows)
        m_open = record;
    m_history.PushUndo(record);
}
