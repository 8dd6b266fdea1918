#pragma once

#include "history/clsUndo.h"

// An edit record with its four fields.
inline std::shared_ptr<clsUndo> record(const QString &add, const QString &del, qsizetype start,
                                       EditKind kind)
{
    auto r = std::make_shared<clsUndo>();
    r->sAddText = add;
    r->sDelText = del;
    r->lStart = start;
    r->ModifyType = kind;
    return r;
}
