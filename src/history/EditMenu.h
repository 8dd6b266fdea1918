#pragma once

#include <QObject>
#include <QString>

class Clipboard;
class MessageBoxes;
class SourcePane;

// The Edit menu's own commands: the clipboard, Select All and Find Next. Every command acts
// on the source pane, whichever control has the focus. Undo, Redo, Find and Replace belong
// to the history and the search dialogs, which the window connects directly.
class EditMenu : public QObject
{
    Q_OBJECT
public:
    EditMenu(SourcePane &txtWrite, Clipboard &clipboard, MessageBoxes &messages,
             QObject *parent = nullptr);

    void Cut();
    void Copy();
    void Paste();
    // Puts text in place of the selection as Paste does, one "Paste Text" edit.
    void PasteText(const QString &text);
    // Asks for the next match, when there is any text to search.
    void FindNext();
    void SelectAll();

signals:
    // Find Next with text to search: the Find & Replace dialog searches on without showing.
    void findNextRequested();

private:
    void notSelected();

    SourcePane &m_txtWrite;
    Clipboard &m_clipboard;
    MessageBoxes &m_messages;
};
