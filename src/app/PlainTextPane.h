#pragma once

#include "app/PaneAppearance.h"
#include "app/SourcePane.h"

#include <QPlainTextEdit>

class QKeyEvent;

// The source pane's widget. Its own editing shortcuts never act: the window's commands
// take those keys, and the document keeps no undo history of its own.
class SourceEdit : public QPlainTextEdit, public PaneAppearance
{
    Q_OBJECT
public:
    explicit SourceEdit(QWidget *parent = nullptr);

    void setFont(const QString &name, double size, bool bold, bool italic) override;
    void setForeColor(quint32 color) override;
    void setBackColor(quint32 color) override;
    using QPlainTextEdit::setFont;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// The source pane over a SourceEdit. A CR LF in the text is a block break in the widget
// (two characters here, one there); a lone LF is shown as a line break inside the block
// (U+2028) and a lone CR as a visible mark (U+240D), so both survive exactly. A
// paragraph separator (U+2029) in a text put in becomes a CR LF.
class PlainTextPane : public SourcePane
{
    Q_OBJECT
public:
    explicit PlainTextPane(SourceEdit &edit);

    SourceEdit &widget() const { return m_edit; }

    QString text() const override;
    void setText(const QString &text) override;
    qsizetype selStart() const override;
    void setSelStart(qsizetype offset) override;
    qsizetype selLength() const override;
    void setSelLength(qsizetype length) override;
    QString selText() const override;
    void setSelText(const QString &text) override;
    void setFocus() override;

    // The text's length, without building the text.
    qsizetype length() const;

private:
    qsizetype toDoc(int widgetPos) const;
    int toWidget(qsizetype docPos) const;
    // Inserts text at the cursor in widget form and marks the characters that stand for
    // themselves; returns the cursor after the insertion.
    void insertAt(QTextCursor &cursor, const QString &text);
    void onContentsChange(int position, int removed, int added);
    // Brings the cached text up to date after an edit the user made in the widget.
    void followUserEdit(int position, int added);
    QString rebuildText() const;

    SourceEdit &m_edit;
    bool m_assigning = false;
    // Set once a character that needs its mark checked may be in the document.
    bool m_mayHaveLiterals = false;
    // The document text, kept in step with every change so reading it costs nothing.
    QString m_cache;
};
