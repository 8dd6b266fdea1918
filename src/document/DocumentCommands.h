#pragma once

#include "document/PageFile.h"
#include "platform/MessageBoxes.h"
#include "text/Page.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CommonDialogs;
class Printer;
class SourcePane;
struct CommonDialog;

// The File menu and the two page buttons: the blank page, the "Save your file?" prompt,
// the save step, Open, Save, Save As, Print and Exit. A command that fails ends with the
// document text unchanged and one message that names the file and the system's reason;
// one the user cancels ends quietly. The commands name the page (its file, code page and
// what the file held) in the Page they are given, along with its text.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(SourcePane &txtWrite, Page &page, CommonDialog &cmDialog,
                     CommonDialogs &dialogs, MessageBoxes &messages, Printer &printer,
                     QObject *parent = nullptr);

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
    // The next change of the text replaces the whole page, and the identity with it.
    void pageReplacing(const PageIdentity &before, const PageIdentity &after);
    // File > Exit decided to end the program.
    void exitRequested();
    // The page gained changes not saved, or lost them (saved, replaced, or given up).
    void unsavedChanged(bool unsaved);

private:
    using Answer = MessageBoxes::Answer;
    // Building blocks of the commands; they signal failure by throwing.
    // Writes the page to path, which becomes the page's file.
    void WriteTextFile(const QString &path);
    QString AskSavePath(const QString &initDir);
    QString AskOpenPath();
    void SaveCurrentFile(const QString &initDir);
    // Asks for a path and writes the page there; on failure the page keeps its name.
    void SaveToChosenPath(const QString &initDir);
    Answer PromptToSave(const QString &question, const QString &initDir);

    // Runs a command, ending it quietly on failure; false when it failed.
    bool command(const std::function<void()> &body);
    // Makes the page the one identity names, holding text, as one "Replace Text" that
    // carries both identities, so that Undo and Redo restore the page's name with its text.
    void replacePage(const QString &text, const PageIdentity &identity);
    // The steps of Open once the question is answered; choosePath gives the file's path.
    void openChosen(const std::function<QString()> &choosePath);
    // Asks before the program ends (Exit and the close box); false when it goes on.
    bool askBeforeEnding();
    void setUnsaved(bool unsaved);
    // Before the page's own file is written over: asks when another program changed it.
    void confirmOverwrite();
    // Reads a page file as Open does. One of kReadApart bytes or more is read on another
    // thread, while the window goes on without the user's input.
    std::optional<PageFile::Loaded> readPage(const QString &path, QString *error);
    static constexpr qint64 kReadApart = qint64(8) << 20;

    SourcePane &m_txtWrite;
    Page &m_page;
    CommonDialog &m_cd;
    CommonDialogs &m_dialogs;
    MessageBoxes &m_messages;
    Printer &m_printer;
    bool m_unsaved = false;
    Reading m_reading = Reading::Apart;
    bool m_readingApart = false; // a page file is being read on another thread
};
