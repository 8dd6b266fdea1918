#pragma once

#include "history/clsUndo.h"

// The undo and redo stacks of the main window, with the undo limit.
class EditHistory
{
public:
    UndoStack colUndo;
    UndoStack colRedo;
    qint32 lUndoLimit = 100;

    static void ClearStack(UndoStack &list) { list.clear(); }
};
