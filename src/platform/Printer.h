#pragma once

#include <QString>

struct CommonDialog;

// The system printer, chosen in the Print dialog.
class Printer
{
public:
    enum class Result
    {
        Confirmed,
        Cancelled
    };

    virtual ~Printer() = default;
    // The Print dialog, following the state's Flags; the choice becomes the printer the
    // next job goes to.
    virtual Result ShowPrinter(CommonDialog &cd) = 0;
    // Prints text followed by a line end as one job; false, with *error set to the
    // reason, when the job failed.
    virtual bool printText(const QString &text, QString *error) = 0;
    // Where the next job goes: the printer's name, or the file it prints to.
    virtual QString destination() const = 0;
};
