#pragma once

#include <QObject>
#include <QString>

class Clipboard;
class MessageBoxes;
class SourcePane;

// Cut, Copy, Paste and Select All of the Edit menu. Every command acts on the source pane,
// whichever control has the focus.
class ClipboardCommands : public QObject
{
    Q_OBJECT
public:
    ClipboardCommands(SourcePane &txtWrite, Clipboard &clipboard, MessageBoxes &messages,
                      QObject *parent = nullptr);

    void Cut();
    void Copy();
    void Paste();
    // Puts text in place of the selection as Paste does, one "Paste Text" edit.
    void PasteText(const QString &text);
    void SelectAll();

private:
    void notSelected();

    SourcePane &m_txtWrite;
    Clipboard &m_clipboard;
    MessageBoxes &m_messages;
};
