#include "document/DocumentCommands.h"

#include "document/BlankPage.h"
#include "document/DocumentTexts.h"
#include "document/PageFile.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/Printer.h"
#include "text/SourcePane.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <utility>

namespace {

// Ends the running command; caught at its boundary, which shows the message when there
// is one (a command the user cancelled has none).
struct CommandFailed
{
    QString message;
};

// A path as the user knows it: their home folder as "~".
QString displayPath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (!home.isEmpty() && home != QStringLiteral("/") && native.startsWith(home + u'/'))
        return u'~' + native.mid(home.size());
    return native;
}

// The system's reason as the middle of a sentence.
QString asReason(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

using Buttons = MessageBoxes::Buttons;
using Icon = MessageBoxes::Icon;

} // namespace

DocumentCommands::DocumentCommands(SourcePane &txtWrite, CommonDialog &cmDialog,
                                   CommonDialogs &dialogs, MessageBoxes &messages, Printer &printer,
                                   QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_cd(cmDialog), m_dialogs(dialogs),
      m_messages(messages), m_printer(printer)
{
    connect(&m_txtWrite, &SourcePane::changed, this, [this] { setUnsaved(true); });
}

void DocumentCommands::setUnsaved(bool unsaved)
{
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(unsaved);
}

void DocumentCommands::announceFile()
{
    emit pageFileChanged(m_cd.FileName, m_disk);
}

bool DocumentCommands::command(const std::function<void()> &body)
{
    if (m_readingApart)
        return false; // a page is being read: the window takes no other command meanwhile
    bool ok = true;
    try {
        body();
    } catch (const CommandFailed &failed) {
        ok = false;
        if (!failed.message.isEmpty())
            m_messages.show(failed.message, AppTexts::appTitle(), Buttons::Ok, Icon::Warning);
    }
    return ok;
}

PageIdentity DocumentCommands::identity() const
{
    return {m_cd.FileName, m_cd.FileTitle, m_codePage, m_disk};
}

void DocumentCommands::restoreIdentity(const QVariant &identity)
{
    if (!identity.canConvert<PageIdentity>())
        return;
    const auto page = identity.value<PageIdentity>();
    m_cd.FileName = page.fileName;
    m_cd.FileTitle = page.fileTitle;
    m_disk = page.disk;
    setCodePage(page.codePage);
    announceFile();
}

void DocumentCommands::setCodePage(CodePage codePage)
{
    if (codePage == m_codePage)
        return;
    m_codePage = codePage;
    emit codePageChanged(codePage);
}

void DocumentCommands::replacePage(const QString &text, const PageIdentity &before)
{
    emit pageReplacing(QVariant::fromValue(before), QVariant::fromValue(identity()));
    m_txtWrite.markNextEdit(EditKind::ReplaceText); // the whole page, so it can be undone
    m_txtWrite.setText(text);
}

void DocumentCommands::WriteTextFile(const QString &path)
{
    QString error;
    bool oldFileKept = true;
    const bool existed = QFileInfo::exists(path);
    DiskStamp written;
    if (PageFile::WriteTextFile(path, m_txtWrite.text(), m_codePage, &error, &oldFileKept,
                                &written)) {
        m_disk = written;
        setUnsaved(false);
        announceFile();
        return;
    }
    const QString file = displayPath(path);
    const QString reason = asReason(error);
    if (!oldFileKept)
        throw CommandFailed{DocumentTexts::couldNotSaveDamaged(file, reason)};
    throw CommandFailed{existed ? DocumentTexts::couldNotSave(file, reason)
                                : DocumentTexts::couldNotSaveNew(file, reason)};
}

void DocumentCommands::AskSavePath(const QString &initDir)
{
    m_cd.Filter = DocumentTexts::fileFilter();
    m_cd.InitDir = initDir;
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

void DocumentCommands::SaveCurrentFile(const QString &initDir)
{
    if (!m_cd.FileName.isEmpty()) {
        confirmOverwrite();
        WriteTextFile(m_cd.FileName);
        m_messages.show(DocumentTexts::savedAs(m_cd.FileTitle),
                        DocumentTexts::saveConfirmationTitle(), Buttons::Ok, Icon::None);
        return;
    }
    SaveToChosenPath(initDir);
}

void DocumentCommands::confirmOverwrite()
{
    // A file deleted meanwhile is made again without a question.
    if (!m_disk.known || DiskStamps::compare(m_cd.FileName, m_disk) != DiskStamps::Change::Changed)
        return;
    if (m_messages.show(DocumentTexts::changedOnDiskQuestion(m_cd.FileTitle), AppTexts::appTitle(),
                        Buttons::YesNo, Icon::Question) != Answer::Yes)
        throw CommandFailed{};
}

void DocumentCommands::SaveToChosenPath(const QString &initDir)
{
    // A save that fails leaves the page named as it was, as a failed Open does: the name
    // chosen holds nothing of it.
    const QString fileName = m_cd.FileName;
    const QString fileTitle = m_cd.FileTitle;
    try {
        AskSavePath(initDir);
        WriteTextFile(m_cd.FileName);
    } catch (const CommandFailed &) {
        m_cd.FileName = fileName;
        m_cd.FileTitle = fileTitle;
        throw;
    }
}

DocumentCommands::Answer DocumentCommands::PromptToSave(const QString &question,
                                                        const QString &initDir)
{
    const Answer answer =
        m_messages.show(question, DocumentTexts::saveYourFile(), Buttons::YesNoCancel, Icon::None);
    if (answer == Answer::Yes)
        SaveCurrentFile(initDir);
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
        const PageIdentity before = identity();
        // A new page has no file yet: the next Save asks where to put it. The identity
        // first, so the refresh the new text starts sees it.
        m_cd.FileName.clear();
        m_cd.FileTitle.clear();
        m_disk = {};
        setCodePage(CodePage::Utf8);
        replacePage(sBlankPage(), before);
        setUnsaved(false);
        announceFile();
        if (answer == Answer::Yes)
            m_txtWrite.setFocus();
    });
}

void DocumentCommands::clear_html_Click()
{
    command([this] {
        const Answer answer =
            PromptToSave(DocumentTexts::newFileQuestion(), DocumentTexts::myDocumentsSlash());
        if (answer == Answer::Cancel)
            return;
        replacePage(QString(), identity());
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
        openChosen([this] { AskOpenPath(); });
    });
}

bool DocumentCommands::OpenPath(const QString &path, bool askFirst, Reading reading)
{
    bool opened = false;
    const Reading usual = std::exchange(m_reading, reading);
    command([&] {
        if (askFirst && !m_txtWrite.text().isEmpty() &&
            PromptToSave(DocumentTexts::openFileQuestion(), DocumentTexts::myDocumentsSlash()) ==
                Answer::Cancel)
            return;
        openChosen([&] {
            const QFileInfo file(path);
            m_cd.FileName = file.absoluteFilePath();
            m_cd.FileTitle = file.fileName();
        });
        opened = true;
    });
    m_reading = usual;
    return opened;
}

void DocumentCommands::openChosen(const std::function<void()> &choosePath)
{
    const PageIdentity before = identity();
    choosePath();
    const QString path = m_cd.FileName;
    const QString title = m_cd.FileTitle;
    // The document stays the one it was until the page is in: while a large file is read,
    // what reads the page meanwhile (its recovery copy, the preview) finds it as it was, and
    // if it cannot be read a later Save must not write this page over that file.
    m_cd.FileName = before.fileName;
    m_cd.FileTitle = before.fileTitle;
    QString error;
    const auto loaded = readPage(path, &error);
    if (!loaded)
        throw CommandFailed{DocumentTexts::couldNotOpen(displayPath(path), asReason(error))};
    m_cd.FileName = path;
    m_cd.FileTitle = title;
    // The code page first, so the refresh that the new text starts writes in it.
    m_disk = loaded->disk;
    setCodePage(loaded->codePage);
    replacePage(loaded->text, before);
    setUnsaved(false);
    announceFile();
}

void DocumentCommands::Reload()
{
    command([this] {
        if (m_cd.FileName.isEmpty())
            return;
        openChosen([] {}); // the page's own file
        m_txtWrite.setFocus();
    });
}

bool DocumentCommands::recover(const PageIdentity &page, const QString &text)
{
    bool done = false;
    command([&] {
        if (m_unsaved && PromptToSave(DocumentTexts::openFileQuestion(),
                                      DocumentTexts::myDocumentsSlash()) == Answer::Cancel)
            return;
        const PageIdentity before = identity();
        m_cd.FileName = page.fileName;
        m_cd.FileTitle = page.fileTitle;
        m_disk = page.disk;
        setCodePage(page.codePage);
        replacePage(text, before);
        announceFile();
        done = true;
    });
    return done;
}

void DocumentCommands::Save()
{
    command([this] { SaveCurrentFile(DocumentTexts::myDocumentsBackslash()); });
}

void DocumentCommands::SaveAs()
{
    command([this] { SaveToChosenPath(DocumentTexts::myDocumentsBackslash()); });
}

void DocumentCommands::Print()
{
    m_cd.CancelError = true;
    command([this] {
        // The flags stay in the common dialog afterwards.
        m_cd.Flags = PrintFlags::HidePrintToFile | PrintFlags::NoPageNums |
                     (m_txtWrite.selLength() == 0 ? 0 : PrintFlags::Selection);
        if (m_printer.ShowPrinter(m_cd) == Printer::Result::Cancelled)
            throw CommandFailed{};
        QString error;
        if (!m_printer.printText(m_txtWrite.text(), &error))
            throw CommandFailed{DocumentTexts::couldNotPrint(displayPath(m_printer.destination()),
                                                             asReason(error))};
        m_messages.show(DocumentTexts::sentToPrinter(), AppTexts::appTitle(), Buttons::Ok,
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
    if (!ok || goOn)
        return false;
    // Saved, or given up by the user's own answer: nothing is left to recover.
    setUnsaved(false);
    return true;
}

void DocumentCommands::Exit()
{
    if (askBeforeEnding())
        emit exitRequested();
}

bool DocumentCommands::QueryClose()
{
    return !m_readingApart && askBeforeEnding();
}

std::optional<PageFile::Loaded> DocumentCommands::readPage(const QString &path, QString *error)
{
    if (m_reading == Reading::AtOnce || QFileInfo(path).size() < kReadApart)
        return PageFile::ReadTextFile(path, error);
    // The window goes on drawing itself and answering the desktop; the user's keys and
    // clicks wait for the page.
    std::optional<PageFile::Loaded> loaded;
    QString readError;
    std::unique_ptr<QThread> reader(
        QThread::create([&] { loaded = PageFile::ReadTextFile(path, &readError); }));
    QEventLoop wait;
    connect(reader.get(), &QThread::finished, &wait, &QEventLoop::quit);
    m_readingApart = true;
    reader->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    reader->wait();
    m_readingApart = false;
    *error = readError;
    return loaded;
}
