#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the clipboard commands that the user sees.
class ClipboardTexts
{
    Q_DECLARE_TR_FUNCTIONS(ClipboardTexts)

public:
    static QString notSelected() { return tr("You have not selected any text."); }
};
