#pragma once

#include <QString>

#include <functional>

class Clipboard;
class MessageBoxes;
class SourcePane;

// The Edit menu's commands, by item index. Every command acts on the source pane,
// whichever control has the focus.
class EditMenu
{
public:
    EditMenu(SourcePane &txtWrite, Clipboard &clipboard, MessageBoxes &messages);

    // Hooks to the edit history and the search dialogs; an unset hook does nothing.
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> showFind;
    std::function<void()> showReplace;
    std::function<void()> findNext; // FindReplaceDlg's NoShow

    void mnuEditItem_Click(int index);

    void Cut();
    void Copy();
    void Paste();
    // Puts text in place of the selection as Paste does, one "Paste Text" edit.
    void PasteText(const QString &text);
    void FindNext();
    void SelectAll();

private:
    void notSelected();

    SourcePane &m_txtWrite;
    Clipboard &m_clipboard;
    MessageBoxes &m_messages;
};
