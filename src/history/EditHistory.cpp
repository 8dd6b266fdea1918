/*
 * Keeps the undo and redo stacks of shared edit records and replays a record on the source pane.
 * Undo and Redo move the top record to the other stack before changing the text. apply raises
 * m_applying for the length of the pane change and brackets it with replacing(true) and
 * replacing(false), so listeners can tell it from a user edit. changed follows every stack change,
 * and recordMoved follows each Undo or Redo that moves a record.
 */
#include "history/EditHistory.h"

#include "history/HistoryTexts.h"
#include "text/Page.h"
#include "text/SourcePane.h"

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

void EditHistory::PushUndo(const std::shared_ptr<EditRecord> &record)
{
    if (lUndoLimit < 1)
        return;
    // With a limit of 100 and 100 records held, the 101st push drops the oldest record, so the
    // count stays at 100.
    if (colUndo.size() == lUndoLimit)
        colUndo.removeFirst();
    colUndo.append(record);
    emit changed();
}

void EditHistory::clearRedo()
{
    if (colRedo.isEmpty())
        return;
    ClearStack(colRedo);
    emit changed();
}

void EditHistory::apply(SourcePane &pane, qsizetype start, const QString &current,
                        const QString &replacement, const std::optional<PageIdentity> &identity)
{
    // m_applying is raised before both the identity and the text change, and is lowered only after
    // replacing(false), so anything that reads applying() during the change sees it set.
    m_applying = true;
    if (identity)
        m_page.setIdentity(*identity);
    emit replacing(true);
    pane.setSelStart(start);
    // The selection covers exactly the text the record says stands there now: current's length,
    // counted from start. setSelText then swaps that text for replacement.
    pane.setSelLength(current.size());
    pane.setSelText(replacement);
    emit replacing(false);
    m_applying = false;
}

void EditHistory::Undo(SourcePane &pane)
{
    if (colUndo.isEmpty())
        return;
    const std::shared_ptr<EditRecord> record = colUndo.last();
    colRedo.append(record);
    colUndo.removeLast();
    // Undo puts sDelText back where sAddText now stands, and restores the identity from before the
    // edit when the record carries one.
    apply(pane, record->lStart, record->sAddText, record->sDelText, record->identityBefore);
    emit changed();
    emit recordMoved();
}

void EditHistory::Redo(SourcePane &pane)
{
    // The flag is cleared before the empty check, so a Redo with nothing to redo also leaves it
    // false.
    bRedoApplied = false;
    if (colRedo.isEmpty())
        return;
    const std::shared_ptr<EditRecord> record = colRedo.last();
    colUndo.append(record);
    colRedo.removeLast();
    apply(pane, record->lStart, record->sDelText, record->sAddText, record->identityAfter);
    // The flag is set only after the text change, so the next preview refresh is the one that
    // empties the redo stack.
    bRedoApplied = true;
    pane.setFocus();
    emit changed();
    emit recordMoved();
}

void EditHistory::ClearHistory()
{
    ClearStack(colUndo);
    ClearStack(colRedo);
    emit changed();
}

void EditHistory::previewRefreshed()
{
    // The flag is lowered before clearRedo runs, so later refreshes do nothing until another redo
    // is applied.
    if (!bRedoApplied)
        return;
    bRedoApplied = false;
    clearRedo();
}
