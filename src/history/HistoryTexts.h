#pragma once

#include "app/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the edit history and the Edit menu that the user sees.
namespace HistoryTexts {
using AppTexts::appTitle;

inline QString tr(const char *text)
{
    return QCoreApplication::translate("frmMain", text);
}

inline QString notSelected()
{
    return tr("You have not selected any text.");
}
inline QString addText()
{
    return tr("Add Text");
}
inline QString deleteText()
{
    return tr("Delete Text");
}
inline QString replaceText()
{
    return tr("Replace Text");
}
inline QString cutText()
{
    return tr("Cut Text");
}
inline QString pasteText()
{
    return tr("Paste Text");
}
inline QString undoEntry(const QString &name)
{
    return tr("Undo ") + name;
}
inline QString redoEntry(const QString &name)
{
    return tr("Redo ") + name;
}
inline QString undoTip(const QString &name)
{
    return tr("Undo ") + name + tr(" (Ctrl+Z)");
}
inline QString redoTip(const QString &name)
{
    return tr("Redo ") + name + tr(" (Ctrl+Y)");
}
} // namespace HistoryTexts
