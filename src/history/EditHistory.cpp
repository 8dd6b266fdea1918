#include "history/EditHistory.h"

#include "app/SourcePane.h"
#include "history/HistoryTexts.h"

QString EditHistory::ModifyTypeName(EditKind kind)
{
    switch (kind) {
    case EditKind::AddText:
        return HistoryTexts::addText();
    case EditKind::DeleteText:
        return HistoryTexts::deleteText();
    case EditKind::ReplaceText:
        return HistoryTexts::replaceText();
    case EditKind::CutText:
        return HistoryTexts::cutText();
    case EditKind::PasteText:
        return HistoryTexts::pasteText();
    case EditKind::Typed:
        break;
    }
    return QString(); // a kind no record is filed under
}

void EditHistory::PushUndo(const std::shared_ptr<clsUndo> &record)
{
    if (lUndoLimit < 1)
        return;
    if (colUndo.size() == lUndoLimit)
        colUndo.removeFirst();
    colUndo.append(record);
}

void EditHistory::apply(SourcePane &pane, qsizetype start, const QString &current,
                        const QString &replacement, const QVariant &identity)
{
    m_applying = true;
    // The identity first, so the refresh the new text starts sees the right file.
    if (identity.isValid() && restoreIdentity)
        restoreIdentity(identity);
    if (freezePainting)
        freezePainting(true);
    pane.setSelStart(start);
    pane.setSelLength(current.size());
    pane.setSelText(replacement);
    if (freezePainting)
        freezePainting(false);
    m_applying = false;
}

void EditHistory::Undo(SourcePane &pane)
{
    if (colUndo.isEmpty())
        return;
    const std::shared_ptr<clsUndo> record = colUndo.last();
    colRedo.append(record);
    colUndo.removeLast();
    apply(pane, record->lStart, record->sAddText, record->sDelText, record->identityBefore);
    if (refreshControls)
        refreshControls();
}

void EditHistory::Redo(SourcePane &pane)
{
    bRedoApplied = false;
    if (colRedo.isEmpty())
        return;
    const std::shared_ptr<clsUndo> record = colRedo.last();
    colUndo.append(record);
    colRedo.removeLast();
    apply(pane, record->lStart, record->sDelText, record->sAddText, record->identityAfter);
    bRedoApplied = true;
    pane.setFocus();
    if (refreshControls)
        refreshControls();
}

void EditHistory::ClearHistory()
{
    ClearStack(colUndo);
    ClearStack(colRedo);
}
