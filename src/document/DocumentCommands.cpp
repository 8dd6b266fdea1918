#include "document/DocumentCommands.h"

#include "app/SourcePane.h"
#include "document/BlankPage.h"
#include "document/DocumentTexts.h"
#include "document/PageFile.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/Printer.h"

#include <QFileInfo>

namespace {

// Ends the running command; caught at its boundary.
struct CommandFailed
{
};

using Buttons = MessageBoxes::Buttons;
using Icon = MessageBoxes::Icon;

} // namespace

DocumentCommands::DocumentCommands(SourcePane &txtWrite, CommonDialog &cmDialog,
                                   CommonDialogs &dialogs, MessageBoxes &messages, Printer &printer,
                                   QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_cd(cmDialog), m_dialogs(dialogs),
      m_messages(messages), m_printer(printer)
{
}

bool DocumentCommands::command(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const CommandFailed &) {
        return false;
    }
}

void DocumentCommands::mnuFileItem_Click(int index)
{
    switch (index) {
    case 0:
        New();
        break;
    case 1:
        Open();
        break;
    case 2:
        Save();
        break;
    case 3:
        SaveAs();
        break;
    case 5:
        Print();
        break;
    case 7:
        if (Exit())
            emit exitRequested();
        break;
    default:
        break;
    }
}

void DocumentCommands::setCodePage(CodePage codePage)
{
    if (codePage == m_codePage)
        return;
    m_codePage = codePage;
    emit codePageChanged(codePage);
}

void DocumentCommands::replaceText(const QString &text)
{
    m_txtWrite.markNextEdit(2); // one "Replace Text" of the whole page, so it can be undone
    m_txtWrite.setText(text);
}

void DocumentCommands::WriteTextFile(const QString &sPath)
{
    QString error;
    if (!PageFile::WriteTextFile(sPath, m_txtWrite.text(), m_codePage, &error))
        throw CommandFailed{};
}

void DocumentCommands::AskSavePath(const QString &sInitDir)
{
    m_cd.Filter = DocumentTexts::fileFilter();
    m_cd.InitDir = sInitDir;
    m_cd.DialogTitle = DocumentTexts::saveDialogTitle();
    // Cancelled, the dialog leaves no path to write to, whether or not CancelError is set.
    if (m_dialogs.ShowSave(m_cd) == CommonDialogs::Result::Cancelled)
        throw CommandFailed{};
}

void DocumentCommands::AskOpenPath()
{
    m_cd.Filter = DocumentTexts::fileFilter();
    m_cd.InitDir = DocumentTexts::myDocumentsBackslash();
    m_cd.DialogTitle = DocumentTexts::openDialogTitle();
    // A cancelled Open ends the command, so the current file is never read over the text.
    if (m_dialogs.ShowOpen(m_cd) == CommonDialogs::Result::Cancelled)
        throw CommandFailed{};
}

void DocumentCommands::SaveCurrentFile(const QString &sInitDir)
{
    if (!m_cd.FileName.isEmpty()) {
        WriteTextFile(m_cd.FileName);
        m_messages.show(DocumentTexts::savedAs(m_cd.FileTitle),
                        DocumentTexts::saveConfirmationTitle(), Buttons::Ok, Icon::None);
        return;
    }
    AskSavePath(sInitDir);
    WriteTextFile(m_cd.FileName);
}

DocumentCommands::Answer DocumentCommands::PromptToSave(const QString &sQuestion,
                                                        const QString &sInitDir)
{
    const Answer answer =
        m_messages.show(sQuestion, DocumentTexts::saveYourFile(), Buttons::YesNoCancel, Icon::None);
    if (answer == Answer::Yes)
        SaveCurrentFile(sInitDir);
    else if (answer == Answer::Cancel)
        m_txtWrite.setFocus();
    return answer;
}

void DocumentCommands::New()
{
    command([this] {
        if (m_txtWrite.text() == sBlankPage())
            return;
        const Answer answer =
            PromptToSave(DocumentTexts::newFileQuestion(), DocumentTexts::myDocumentsSlash());
        if (answer == Answer::Cancel)
            return;
        replaceText(sBlankPage());
        if (answer == Answer::Yes)
            m_txtWrite.setFocus();
        // A new page has no file yet: the next Save asks where to put it.
        m_cd.FileName.clear();
        m_cd.FileTitle.clear();
        setCodePage(CodePage::Utf8);
    });
}

void DocumentCommands::clear_html_Click()
{
    command([this] {
        const Answer answer =
            PromptToSave(DocumentTexts::newFileQuestion(), DocumentTexts::myDocumentsSlash());
        if (answer == Answer::Cancel)
            return;
        replaceText(QString());
        if (answer == Answer::Yes)
            m_txtWrite.setFocus();
    });
}

void DocumentCommands::Open()
{
    command([this] {
        if (!m_txtWrite.text().isEmpty() &&
            PromptToSave(DocumentTexts::openFileQuestion(), DocumentTexts::myDocumentsSlash()) ==
                Answer::Cancel)
            return;
        AskOpenPath();
        QString error;
        const auto loaded = PageFile::ReadTextFile(m_cd.FileName, &error);
        if (!loaded)
            throw CommandFailed{};
        // The code page first, so the refresh that the new text starts writes in it.
        setCodePage(loaded->codePage);
        replaceText(loaded->text);
    });
}

void DocumentCommands::Save()
{
    command([this] { SaveCurrentFile(DocumentTexts::myDocumentsBackslash()); });
}

void DocumentCommands::SaveAs()
{
    command([this] {
        AskSavePath(DocumentTexts::myDocumentsBackslash());
        WriteTextFile(m_cd.FileName);
    });
}

void DocumentCommands::Print()
{
    m_cd.CancelError = true;
    command([this] {
        m_cd.Flags = 264;
        m_cd.Flags += m_txtWrite.selLength() == 0 ? 0 : 1;
        if (m_printer.ShowPrinter(m_cd) == Printer::Result::Cancelled)
            throw CommandFailed{};
        if (!m_printer.printText(m_txtWrite.text()))
            throw CommandFailed{};
        m_messages.show(DocumentTexts::sentToPrinter(), DocumentTexts::appTitle(), Buttons::Ok,
                        Icon::None);
    });
}

bool DocumentCommands::askBeforeEnding()
{
    bool goOn = false;
    const bool ok = command([this, &goOn] {
        if (m_txtWrite.text().isEmpty())
            return;
        goOn = PromptToSave(DocumentTexts::newFileQuestion(),
                            DocumentTexts::myDocumentsBackslash()) == Answer::Cancel;
    });
    return ok && !goOn;
}

bool DocumentCommands::Exit()
{
    return askBeforeEnding();
}

bool DocumentCommands::QueryClose()
{
    return askBeforeEnding();
}
