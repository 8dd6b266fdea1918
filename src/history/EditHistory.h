#pragma once

#include "history/EditRecord.h"

#include <QObject>
#include <QString>

class Page;
class SourcePane;

// The undo and redo stacks of the main window, with the undo limit, and the Undo and Redo
// operations over the source pane and, for a whole-page record, the page it names. The
// stacks change only through this class; the window hears of it through the signals.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    explicit EditHistory(Page &page, QObject *parent = nullptr) : QObject(parent), m_page(page) {}

    static void ClearStack(UndoStack &list) { list.clear(); }
    static QString ModifyTypeName(EditKind kind);

    // The stacks, top last.
    const UndoStack &undoStack() const { return colUndo; }
    const UndoStack &redoStack() const { return colRedo; }
    qint32 undoLimit() const { return lUndoLimit; }
    void setUndoLimit(qint32 limit) { lUndoLimit = limit; }
    // A redo was applied since the last preview refresh.
    bool redoApplied() const { return bRedoApplied; }

    // Adds a record under the limit rule: item 1 goes only when the count equals the limit.
    // A limit below 1 keeps no history at all.
    void PushUndo(const std::shared_ptr<EditRecord> &record);
    // A new edit makes the undone ones meaningless: a redo would no longer fit the text.
    void clearRedo();
    void Undo(SourcePane &pane);
    void Redo(SourcePane &pane);
    void ClearHistory();
    // The preview was refreshed: the first refresh after a redo empties the redo stack.
    void previewRefreshed();

    // True while Undo or Redo is changing the text; such changes are not recorded.
    bool applying() const { return m_applying; }

signals:
    // Either stack changed.
    void changed();
    // An Undo or a Redo moved a record from one stack to the other.
    void recordMoved();
    // An Undo or a Redo starts (true) and ends (false) replacing text in the pane.
    void replacing(bool started);

private:
    void apply(SourcePane &pane, qsizetype start, const QString &current,
               const QString &replacement, const std::optional<PageIdentity> &identity);

    Page &m_page;
    UndoStack colUndo;
    UndoStack colRedo;
    qint32 lUndoLimit = 100;
    bool bRedoApplied = false;
    bool m_applying = false;
};
