#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the edit history and the Edit menu that the user sees.
namespace HistoryTexts {
inline QString tr(const char *text) { return QCoreApplication::translate("frmMain", text); }

inline QString appTitle() { return QStringLiteral("Larkspire"); }
inline QString notSelected() { return tr("You have not selected any text."); }
} // namespace HistoryTexts
