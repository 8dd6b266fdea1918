#pragma once

#include "history/EditRecord.h"

// An edit record with its four fields.
inline std::shared_ptr<EditRecord> record(const QString &add, const QString &del, qsizetype start,
                                       EditKind kind)
{
    auto r = std::make_shared<EditRecord>();
    r->sAddText = add;
    r->sDelText = del;
    r->lStart = start;
    r->ModifyType = kind;
    return r;
}

#include "history/EditHistory.h"
#include "BufferPane.h"

// Brings history to undo records on the undo stack and redo on the redo stack, each an
// empty record (undoing or redoing one changes no text), through its own operations. With
// redoApplied (which needs undo of at least 1), the last step is a Redo.
inline void arrangeHistory(EditHistory &history, int undo, int redo, bool redoApplied = false)
{
    BufferPane scratch;
    history.ClearHistory();
    for (int i = 0; i < undo + redo; ++i)
        history.PushUndo(std::make_shared<EditRecord>());
    for (int i = 0; i < redo + (redoApplied ? 1 : 0); ++i)
        history.Undo(scratch);
    if (redoApplied)
        history.Redo(scratch);
}
