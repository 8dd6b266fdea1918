#include "platform/QtPrinter.h"

#include "platform/CheckedFile.h"
#include "platform/CommonDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QPlainTextDocumentLayout>
#include <QPrintDialog>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Keeps a widget disabled whatever the dialog does to it later.
class StayDisabled : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isEnabled())
                widget->setEnabled(false);
        }
        return false;
    }
};

// Qt 6.4's dialog enables "Pages from" again as it shows, whatever PrintPageRange says;
// the page-range controls are held off for as long as the dialog lives.
void disablePageRange(QPrintDialog &dialog)
{
    auto *guard = new StayDisabled(&dialog);
    for (const char *name : {"printRange", "pagesRadioButton", "from", "to", "pagesLineEdit"}) {
        if (auto *widget = dialog.findChild<QWidget *>(QLatin1String(name))) {
            widget->setEnabled(false);
            widget->installEventFilter(guard);
        }
    }
}

} // namespace

QtPrinter::QtPrinter() : m_printer(QPrinter::HighResolution) {}

Printer::Result QtPrinter::ShowPrinter(CommonDialog &cd)
{
    QPrintDialog dialog(&m_printer, QApplication::activeWindow());
    // NoPageNums: no page range; Selection: that range chosen when the pane has a selection.
    // HidePrintToFile is not followed: on a desktop without a printer, printing to a PDF
    // file is the only destination there is.
    const bool pageRange = (cd.Flags & PrintFlags::NoPageNums) == 0;
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageRange);
    if (!pageRange)
        disablePageRange(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog.setPrintRange((cd.Flags & PrintFlags::Selection) ? QAbstractPrintDialog::Selection
                                          : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted ? Result::Confirmed : Result::Cancelled;
}

QString QtPrinter::destination() const
{
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        return m_printer.outputFileName();
    return m_printer.printerName();
}

bool QtPrinter::printText(const QString &text, QString *error)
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

    const QString file = m_printer.outputFileName();
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // Qt's PDF engine does not report a failed write: build the file in memory, then
        // write it through a checked save, which also leaves an old file whole.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(m_printer.pageLayout());
            writer.setResolution(m_printer.resolution());
            writer.setCreator(m_printer.creator());
            writer.setTitle(m_printer.docName());
            document.print(&writer);
        }
        return CheckedFile::writeWhole(file, buffer.data(), error);
    }
    document.print(&m_printer);
    if (m_printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("The printer reported an error");
        return false;
    }
    return true;
}
