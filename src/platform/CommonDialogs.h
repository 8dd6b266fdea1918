#pragma once

#include <QString>

#include <optional>

struct CommonDialog;

// The modal dialogs of the common dialog. Each reads its settings from the state. The file
// dialogs return the path chosen, nothing when cancelled; the font and colour dialogs write
// the choice back when the user confirms.
class CommonDialogs
{
public:
    enum class Result
    {
        Confirmed,
        Cancelled
    };

    virtual ~CommonDialogs() = default;
    virtual std::optional<QString> ShowOpen(const CommonDialog &cd) = 0;
    virtual std::optional<QString> ShowSave(const CommonDialog &cd) = 0;
    virtual Result ShowFont(CommonDialog &cd) = 0;
    virtual Result ShowColor(CommonDialog &cd) = 0;
};
