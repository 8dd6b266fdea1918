#pragma once

#include <QList>
#include <QString>

#include <memory>

// One edit: after it the text holds sAddText at lStart; before it, sDelText stood there.
struct clsUndo
{
    QString sAddText;
    QString sDelText;
    qsizetype lStart = 0;
    int ModifyType = 0;
};

// A history stack; the last item is the top. Records are shared, so moving one between
// stacks moves the same object.
using UndoStack = QList<std::shared_ptr<clsUndo>>;
