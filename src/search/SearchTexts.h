#pragma once

#include "app/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the search dialogs that the user sees.
namespace SearchTexts {
using AppTexts::appTitle;

inline QString tr(const char *text)
{
    return QCoreApplication::translate("Search", text);
}

inline QString notFound()
{
    return tr("Not found!");
}
inline QString findCaption()
{
    return tr("Find");
}
inline QString findReplaceCaption()
{
    return tr("Find & Replace");
}
inline QString find()
{
    return tr("Find");
}
inline QString replace()
{
    return tr("Replace");
}
inline QString matchCase()
{
    return tr("Match case");
}
inline QString matchWholeWordOnly()
{
    return tr("Match whole word only");
}
inline QString wholeWordOnly()
{
    return tr("Whole word only");
}
} // namespace SearchTexts
