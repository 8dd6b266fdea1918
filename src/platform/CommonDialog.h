#pragma once

#include <QString>

// The settings of the window's common dialog, shared by its file, print, font and colour
// dialogs and kept from one command to the next.
struct CommonDialog
{
    QString FileName;
    QString FileTitle;
    QString Filter;
    QString InitDir;
    QString DialogTitle;
    bool CancelError = false;
    qint32 Flags = 0;

    QString FontName;
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    quint32 Color = 0; // red in the lowest byte
};
