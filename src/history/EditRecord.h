#pragma once

#include "text/EditKind.h"
#include "text/Page.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One edit: after it the text holds sAddText at lStart; before it, sDelText stood there.
struct EditRecord
{
    QString sAddText;
    QString sDelText;
    qsizetype lStart = 0;
    EditKind ModifyType = EditKind::AddText;
    // For a whole-page command (New, Open): which document the page was before and after
    // it, restored with the text; none for other edits.
    std::optional<PageIdentity> identityBefore;
    std::optional<PageIdentity> identityAfter;
};
// A history stack; the last item is the top. Records are shared, so moving one between
// stacks moves the same object.
using UndoStack = QList<std::shared_ptr<EditRecord>>;
