#pragma once

#include <QString>

// The settings of the window's common dialog, shared by its file, print, font and colour
// dialogs and kept from one command to the next.
struct CommonDialog
{
    QString Filter;
    QString InitDir;
    QString DialogTitle;
    bool CancelError = false;
    // For the Print dialog, the PrintFlags below, or-ed together.
    qint32 Flags = 0;

    QString FontName;
    double FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    quint32 Color = 0; // red in the lowest byte
};

// The Print dialog's Flags, as the common dialog defines them.
namespace PrintFlags {
inline constexpr qint32 Selection = 0x1;         // the selection is chosen
inline constexpr qint32 NoPageNums = 0x8;        // no page range can be chosen
inline constexpr qint32 HidePrintToFile = 0x100; // no "Print to file" box
} // namespace PrintFlags
