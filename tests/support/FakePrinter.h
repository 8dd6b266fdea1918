/*
 * Stands in for the printer: the dialog records the flags it was given and confirms unless cancel
 * is set, and each successful print appends its text to jobs.
 */
#pragma once

#include "platform/CommonDialog.h"
#include "platform/Printer.h"

#include <QStringList>

// A printer that records its jobs; the dialog confirms unless told to cancel.
class FakePrinter : public Printer
{
public:
    bool cancel = false;
    bool fail = false;
    QList<qint32> dialogFlags;
    QStringList jobs;

    Result ShowPrinter(CommonDialog &cd) override
    {
        dialogFlags.append(cd.Flags);
        return cancel ? Result::Cancelled : Result::Confirmed;
    }
    bool printText(const QString &text, QString *error) override
    {
        // When failing, no job is recorded and error must not be null.
        if (fail) {
            *error = QStringLiteral("Printer on fire");
            return false;
        }
        jobs.append(text);
        return true;
    }
    QString destination() const override { return QStringLiteral("Office printer"); }
};
