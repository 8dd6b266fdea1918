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

DocumentCommands::DocumentCommands(SourcePane &txtWrite, Page &page, CommonDialog &cmDialog,
                                   CommonDialogs &dialogs, MessageBoxes &messages, Printer &printer,
                                   QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_page(page), m_cd(cmDialog), m_dialogs(dialogs),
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

void DocumentCommands::replacePage(const QString &text, const PageIdentity &identity)
{
    emit pageReplacing(m_page.identity(), identity);
    m_page.setIdentity(identity);
    m_txtWrite.markNextEdit(EditKind::ReplaceText); // the whole page, so it can be undone
    m_txtWrite.setText(text);
}

void DocumentCommands::WriteTextFile(const QString &path)
{
    QString error;
    bool oldFileKept = true;
    const bool existed = QFileInfo::exists(path);
    PageIdentity written = PageIdentity::ofFile(path, m_page.codePage());
    written.lineEnds = m_page.lineEnds();
    if (PageFile::WriteTextFile(path, m_txtWrite.text(), written.codePage, written.lineEnds, &error,
                                &oldFileKept, &written.disk)) {
        m_page.setIdentity(written);
        setUnsaved(false);
        return;
    }
    const QString file = displayPath(path);
    const QString reason = asReason(error);
    if (!oldFileKept)
        throw CommandFailed{DocumentTexts::couldNotSaveDamaged(file, reason)};
    throw CommandFailed{existed ? DocumentTexts::couldNotSave(file, reason)
                                : DocumentTexts::couldNotSaveNew(file, reason)};
}

QString DocumentCommands::AskSavePath(const QString &initDir)
{
    m_cd.Filter = DocumentTexts::fileFilter();
    m_cd.InitDir = initDir;
    m_cd.DialogTitle = DocumentTexts::saveDialogTitle();
    // Cancelled, the dialog leaves no path to write to, whether or not CancelError is set.
    const std::optional<QString> path = m_dialogs.ShowSave(m_cd);
    if (!path)
        throw CommandFailed{};
    return *path;
}

QString DocumentCommands::AskOpenPath()
{
    m_cd.Filter = DocumentTexts::fileFilter();
    m_cd.InitDir = DocumentTexts::myDocumentsBackslash();
    m_cd.DialogTitle = DocumentTexts::openDialogTitle();
    // A cancelled Open ends the command, so the current file is never read over the text.
    const std::optional<QString> path = m_dialogs.ShowOpen(m_cd);
    if (!path)
        throw CommandFailed{};
    return *path;
}

void DocumentCommands::SaveCurrentFile(const QString &initDir)
{
    if (!m_page.fileName().isEmpty()) {
        confirmOverwrite();
        WriteTextFile(m_page.fileName());
        m_messages.show(DocumentTexts::savedAs(m_page.fileTitle()),
                        DocumentTexts::saveConfirmationTitle(), Buttons::Ok, Icon::None);
        return;
    }
    SaveToChosenPath(initDir);
}

void DocumentCommands::confirmOverwrite()
{
    // A file deleted meanwhile is made again without a question.
    if (!m_page.disk().known ||
        DiskStamps::compare(m_page.fileName(), m_page.disk()) != DiskStamps::Change::Changed)
        return;
    if (m_messages.show(DocumentTexts::changedOnDiskQuestion(m_page.fileTitle()),
                        AppTexts::appTitle(), Buttons::YesNo, Icon::Question) != Answer::Yes)
        throw CommandFailed{};
}

void DocumentCommands::SaveToChosenPath(const QString &initDir)
{
    // A save that fails leaves the page named as it was, as a failed Open does: the name
    // chosen holds nothing of it.
    WriteTextFile(AskSavePath(initDir));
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
        // A new page has no file yet: the next Save asks where to put it.
        replacePage(sBlankPage(), PageIdentity{});
        setUnsaved(false);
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
        replacePage(QString(), m_page.identity());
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
        openChosen([this] { return AskOpenPath(); });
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
        openChosen([&] { return QFileInfo(path).absoluteFilePath(); });
        opened = true;
    });
    m_reading = usual;
    return opened;
}

void DocumentCommands::openChosen(const std::function<QString()> &choosePath)
{
    const QString path = choosePath();
    // The page stays the one it was until the new one is in: while a large file is read,
    // what reads the page meanwhile (its recovery copy, the preview) finds it as it was, and
    // if it cannot be read a later Save must not write this page over that file.
    QString error;
    const auto loaded = readPage(path, &error);
    if (!loaded)
        throw CommandFailed{DocumentTexts::couldNotOpen(displayPath(path), asReason(error))};
    PageIdentity opened = PageIdentity::ofFile(path, loaded->codePage);
    opened.disk = loaded->disk;
    opened.lineEnds = loaded->lineEnds;
    replacePage(loaded->text, opened);
    setUnsaved(false);
}

void DocumentCommands::Reload()
{
    command([this] {
        if (m_page.fileName().isEmpty())
            return;
        openChosen([this] { return m_page.fileName(); });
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
        replacePage(text, page);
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
