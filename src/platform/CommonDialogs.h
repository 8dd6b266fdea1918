#pragma once

struct CommonDialog;

// The modal dialogs of the common dialog. Each reads its settings from the state and, when
// the user confirms, writes the choice back (FileName and FileTitle, the font, Color).
class CommonDialogs
{
public:
    enum class Result
    {
        Confirmed,
        Cancelled
    };

    virtual ~CommonDialogs() = default;
    virtual Result ShowOpen(CommonDialog &cd) = 0;
    virtual Result ShowSave(CommonDialog &cd) = 0;
    virtual Result ShowFont(CommonDialog &cd) = 0;
    virtual Result ShowColor(CommonDialog &cd) = 0;
};
