#pragma once

#include "text/EditKind.h"

#include <QObject>
#include <QString>

#include <utility>
#include <vector>

class InputBoxes;
class LineEdits;
class MessageBoxes;
class SourcePane;

// The Edit menu's commands for writing HTML by hand. Each acts on the lines the selection
// touches, or on the caret's line, makes its change as one edit (one step of Undo), keeps the
// page's own line ends, and leaves the selection on the lines it changed.
class MarkupCommands : public QObject
{
    Q_OBJECT
public:
    // A line starting with this many spaces loses them all to one Outdent, as it would a tab.
    static constexpr qsizetype kIndentWidth = 4;

    MarkupCommands(SourcePane &txtWrite, InputBoxes &inputs, MessageBoxes &messages,
                   QObject *parent = nullptr);

    // Puts the lines in a comment, or takes them out of the one they are in: <!-- --> in
    // HTML, /* */ in a <style> element, // on each line in a <script> element.
    void ToggleComment();
    // A tab at the start of each line (empty lines of a block stay empty), and the removal of
    // one tab, or of up to kIndentWidth spaces.
    void Indent();
    void Outdent();
    // Tab and Shift+Tab in the source pane: Tab indents a selection that reaches over a line
    // end, Shift+Tab always outdents. False when the key is to type as usual.
    bool tabKey(bool shift);
    // Asks for a line, or line:column (1-based), and puts the caret there; a number out of
    // range is taken as the nearest line or column there is.
    void GoToLine();
    void MoveLinesUp();
    void MoveLinesDown();
    // A copy of the lines below them, selected.
    void DuplicateLines();
    // Asks for a tag name and puts the selection, or the caret line's text, in that element.
    void WrapInTag();
    // Selects the element at the caret, as the page's parse sees it; again, the element
    // around that. ShrinkSelection goes back a step, while the selection is still the one
    // ExpandSelection left.
    void ExpandSelection();
    void ShrinkSelection();

private:
    void moveLines(bool up);
    // Makes the edits as one change of kind, the selection following them.
    void apply(const LineEdits &edits, EditKind kind);
    // Replaces from..to with text as one change of kind, then selects start..start+length.
    void replace(qsizetype from, qsizetype to, const QString &text, EditKind kind, qsizetype start,
                 qsizetype length);
    void tell(const QString &message);

    SourcePane &m_txtWrite;
    InputBoxes &m_inputs;
    MessageBoxes &m_messages;
    // The selections ExpandSelection left behind it, oldest first, as start and length.
    std::vector<std::pair<qsizetype, qsizetype>> m_expanded;
};
