#pragma once

#include "history/clsUndo.h"

#include <QString>

#include <functional>

class SourcePane;

// The undo and redo stacks of the main window, with the undo limit, and the Undo and Redo
// operations over the source pane.
class EditHistory
{
public:
    UndoStack colUndo;
    UndoStack colRedo;
    qint32 lUndoLimit = 100;
    // A redo was applied since the last preview refresh; that refresh empties colRedo.
    bool bRedoApplied = false;

    // Freezes (true) and unfreezes (false) the pane's painting around a replacement.
    std::function<void(bool)> freezePainting;
    // RefreshHistoryControls, run after an Undo or Redo that moved a record.
    std::function<void()> refreshControls;
    // Puts back the document identity a whole-page record carries, before its text.
    std::function<void(const QVariant &identity)> restoreIdentity;

    static void ClearStack(UndoStack &list) { list.clear(); }
    static QString ModifyTypeName(EditKind kind);

    // Adds a record under the limit rule: item 1 goes only when the count equals the limit.
    // A limit below 1 keeps no history at all.
    void PushUndo(const std::shared_ptr<clsUndo> &record);
    void Undo(SourcePane &pane);
    void Redo(SourcePane &pane);
    void ClearHistory();

    // True while Undo or Redo is changing the text; such changes are not recorded.
    bool applying() const { return m_applying; }

private:
    void apply(SourcePane &pane, qsizetype start, const QString &current,
               const QString &replacement, const QVariant &identity);
    bool m_applying = false;
};
