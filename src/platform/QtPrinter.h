#pragma once

#include "platform/Printer.h"

#include <QPrinter>

// The system printer through Qt's print dialog; plain text in a fixed-pitch font, long
// lines wrapped and pages broken by the text layout.
class QtPrinter : public Printer
{
public:
    QtPrinter();

    Result ShowPrinter(CommonDialog &cd) override;
    bool printText(const QString &text, QString *error) override;
    QString destination() const override;

    QPrinter &printer() { return m_printer; }

private:
    QPrinter m_printer;
};
