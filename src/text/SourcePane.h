#pragma once

#include "text/EditKind.h"
#include "text/LineEnds.h"
#include "text/TextCache.h"

#include <QObject>
#include <QString>

// The document text with its selection, as every command reads and changes it.
// Offsets are 0-based QString indices into text(). The text holds its line ends as they are:
// a line the program ends uses lineEnds() (CR LF, or LF on an LF page), and a CR LF counts
// as two.
class SourcePane : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString text() const = 0;
    // The text as pieces that share the pane's own storage: cheap to take on the window's
    // thread and safe to read on another.
    virtual TextCache::Pieces textPieces() const { return {text(), {}}; }
    // Replaces the whole contents; the caret goes to 0 with nothing selected.
    virtual void setText(const QString &text) = 0;

    virtual qsizetype selStart() const = 0;
    // Puts the caret at offset (clamped to 0..length) and empties the selection. A pane
    // that shows a CR LF as one line break takes an offset between the two as the CR.
    virtual void setSelStart(qsizetype offset) = 0;

    virtual qsizetype selLength() const = 0;
    // Selects length characters from selStart(), stopping at the end of the text.
    virtual void setSelLength(qsizetype length) = 0;

    virtual QString selText() const = 0;
    // Replaces the selection (or inserts at the caret); the caret ends after the new text.
    virtual void setSelText(const QString &text) = 0;

    virtual void setFocus() = 0;

    // The line end that a new line gets: from Return, a paste, and Save's last line.
    LineEnds lineEnds() const { return m_lineEnds; }
    void setLineEnds(LineEnds ends) { m_lineEnds = ends; }

    // A command names the kind of its next change, so the edit history can tell a cut or
    // a paste from typing.
    void markNextEdit(EditKind kind) { m_nextEditKind = kind; }

signals:
    // Every change, just before changed(): at start, removed gave way to added. kind is
    // what markNextEdit() named, or Typed for the user's own typing and editing keys.
    void edited(qsizetype start, const QString &removed, const QString &added, EditKind kind);
    // Raised exactly once for every change of the contents.
    void changed();

protected:
    // Reports a change: edited(), then changed().
    void announce(qsizetype start, const QString &removed, const QString &added)
    {
        const EditKind kind = m_nextEditKind;
        m_nextEditKind = EditKind::Typed;
        emit edited(start, removed, added, kind);
        emit changed();
    }

private:
    EditKind m_nextEditKind = EditKind::Typed;
    LineEnds m_lineEnds = LineEnds::CrLf;
};
