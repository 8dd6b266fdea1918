#pragma once

#include "document/CodePage.h"
#include "document/PageFile.h"
#include "document/PageIdentity.h"
#include "platform/MessageBoxes.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class CommonDialogs;
class Printer;
class SourcePane;
struct CommonDialog;

// The File menu and the two page buttons: the blank page, the "Save your file?" prompt,
// the save step, Open, Save, Save As, Print and Exit. A command that fails ends with the
// document text unchanged and one message that names the file and the system's reason;
// one the user cancels ends quietly.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(SourcePane &txtWrite, CommonDialog &cmDialog, CommonDialogs &dialogs,
                     MessageBoxes &messages, Printer &printer, QObject *parent = nullptr);

    // The code page the document is held in: read with it, written back in it.
    CodePage codePage() const { return m_codePage; }
    // The current file and code page.
    PageIdentity identity() const;
    // Puts back an identity a whole-page command replaced (a PageIdentity), as Undo and
    // Redo of that command do.
    void restoreIdentity(const QVariant &identity);

    void New();
    void Insert_HTML_Click() { New(); }
    void clear_html_Click();
    void Open();
    // How a large page file is read: apart, on another thread while the window goes on, or
    // at once, in one step.
    enum class Reading
    {
        Apart,
        AtOnce,
    };
    // Opens the page at path as Open does, without the Open dialog: for a page handed to
    // the program (the command line, a drop). With askFirst, "Save your file?" comes first
    // where Open would ask it. False when nothing was opened.
    bool OpenPath(const QString &path, bool askFirst, Reading reading = Reading::Apart);
    void Save();
    void SaveAs();
    void Print();
    // Reads the page's file again as Open does, as one whole-page edit that Undo takes back.
    void Reload();
    // Puts the text of a recovery copy in the page as one whole-page edit, with the file
    // name and code page it had, so Save writes to that file. Asks "Save your file?" first
    // when the page has unsaved changes; false when the user cancelled.
    bool recover(const PageIdentity &page, const QString &text);

    // True while the text differs from what was last opened or saved.
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Asks first where work would be lost; exitRequested() when the program is to end.
    void Exit();
    // Closing the main window by other means asks as Exit does; true when it may close.
    bool QueryClose();

signals:
    void codePageChanged(CodePage codePage);
    // The next change of the text replaces the whole page, and the identity with it; both
    // are PageIdentity values.
    void pageReplacing(const QVariant &before, const QVariant &after);
    // File > Exit decided to end the program.
    void exitRequested();
    // The page gained changes not saved, or lost them (saved, replaced, or given up).
    void unsavedChanged(bool unsaved);
    // The page's file, or what it is known to hold, changed.
    void pageFileChanged(const QString &path, const DiskStamp &disk);

private:
    using Answer = MessageBoxes::Answer;
    // Building blocks of the commands; they signal failure by throwing.
    void WriteTextFile(const QString &path);
    void AskSavePath(const QString &initDir);
    void AskOpenPath();
    void SaveCurrentFile(const QString &initDir);
    // Asks for a path and writes the page there; on failure the page keeps its name.
    void SaveToChosenPath(const QString &initDir);
    Answer PromptToSave(const QString &question, const QString &initDir);

    // Runs a command, ending it quietly on failure; false when it failed.
    bool command(const std::function<void()> &body);
    // Replaces the whole page as one "Replace Text" that also carries the identity the page
    // had before the command.
    void replacePage(const QString &text, const PageIdentity &before);
    // The steps of Open once the question is answered; choosePath sets the file name.
    void openChosen(const std::function<void()> &choosePath);
    void setCodePage(CodePage codePage);
    // Asks before the program ends (Exit and the close box); false when it goes on.
    bool askBeforeEnding();
    void setUnsaved(bool unsaved);
    void announceFile();
    // Before the page's own file is written over: asks when another program changed it.
    void confirmOverwrite();
    // Reads a page file as Open does. One of kReadApart bytes or more is read on another
    // thread, while the window goes on without the user's input.
    std::optional<PageFile::Loaded> readPage(const QString &path, QString *error);
    static constexpr qint64 kReadApart = qint64(8) << 20;

    SourcePane &m_txtWrite;
    CommonDialog &m_cd;
    CommonDialogs &m_dialogs;
    MessageBoxes &m_messages;
    Printer &m_printer;
    CodePage m_codePage = CodePage::Utf8;
    DiskStamp m_disk; // what the page's file held when last read or written
    bool m_unsaved = false;
    Reading m_reading = Reading::Apart;
    bool m_readingApart = false; // a page file is being read on another thread
};
