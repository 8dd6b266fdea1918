#include "platform/QtPrinter.h"

#include "platform/CommonDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextDocumentLayout>
#include <QPrintDialog>
#include <QTextDocument>
#include <QTextOption>

QtPrinter::QtPrinter() : m_printer(QPrinter::HighResolution) {}

Printer::Result QtPrinter::ShowPrinter(CommonDialog &cd)
{
    QPrintDialog dialog(&m_printer, QApplication::activeWindow());
    // 0x8: no page range; 0x1: the Selection range chosen when the pane has a selection.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, (cd.Flags & 0x8) == 0);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setPrintRange((cd.Flags & 0x1) ? QAbstractPrintDialog::Selection
                                          : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted ? Result::Confirmed : Result::Cancelled;
}

bool QtPrinter::printText(const QString &text)
{
    // The whole text is printed whatever range or copies the dialog was given.
    m_printer.setPrintRange(QPrinter::AllPages);
    m_printer.setCopyCount(1);
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text + QStringLiteral("\r\n"));
    document.print(&m_printer);
    return m_printer.printerState() != QPrinter::Error;
}
