#pragma once

#include "widgets/BlockStart.h"
#include "widgets/PaneAppearance.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <functional>

class LineNumberMargin;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class SourceHighlighter;

// The source pane's widget: the HTML coloured, line numbers in a margin, the caret's line
// and the partner of the bracket, quote or tag at the caret marked, and a new line started
// with the indentation of the one before. Its own editing shortcuts never act: the window's
// commands take those keys, and the document keeps no undo history of its own.
class SourceEdit : public QPlainTextEdit, public PaneAppearance
{
    Q_OBJECT
public:
    explicit SourceEdit(QWidget *parent = nullptr);

    void setFont(const QString &name, double size, bool bold, bool italic) override;
    void setForeColor(const QColor &color) override;
    void setBackColor(const QColor &color) override;
    using QPlainTextEdit::setFont;

    SourceHighlighter &highlighter() const { return *m_highlighter; }

    // A line above the text that says text, with a button captioned button when that is
    // not empty; the button raises noticeButtonClicked().
    void showNotice(const QString &text, const QString &button = QString());
    void hideNotice();
    // The line number (from 0) of the line that holds the block with this number.
    void setLineOfBlock(std::function<int(int)> lineOf) { m_lineOfBlock = std::move(lineOf); }
    // The marks of the page's problems, shown beside the caret's own marks and in the
    // margin (by their underline's colour); their cursors move with the text.
    void setProblemMarks(QList<QTextEdit::ExtraSelection> marks);
    const QList<QTextEdit::ExtraSelection> &problemMarks() const { return m_problemMarks; }
    // Asked first on Tab (false) and Shift+Tab (true); when it answers true it has acted on
    // the key, otherwise the widget handles the key as usual.
    void setTabHandler(std::function<bool(bool shift)> handler)
    {
        m_tabHandler = std::move(handler);
    }

signals:
    void noticeButtonClicked();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class LineNumberMargin;
    void placeMargin();
    void markCaret();
    // Moves the caret over the soft break that the key e would otherwise take as a
    // character, so it moves over or deletes the character beyond.
    void stepOverSoftBreak(const QKeyEvent *e);
    // Backspace or Delete on a surrogate pair: deletes both halves. False for any other key.
    bool deletePair(const QKeyEvent *e);

    SourceHighlighter *m_highlighter;
    std::function<int(int)> m_lineOfBlock = [](int block) { return block; };
    std::function<bool(bool)> m_tabHandler;
    LineNumberMargin *m_margin;
    QFrame *m_notice;
    QLabel *m_noticeText;
    QPushButton *m_noticeButton;
    QList<QTextCursor> m_pairMarks;
    QList<QTextEdit::ExtraSelection> m_problemMarks;
    QTextBlock m_markedBlock; // the caret's line, as last marked
    bool m_marksStale = true;
};
