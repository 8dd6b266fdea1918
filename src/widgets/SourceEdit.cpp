/*
 * A plain-text editor for source, with its own document layout, a line-number margin, a notice
 * strip above the text, and colouring by SourceHighlighter. A key goes through a fixed order of
 * handlers: window command keys are refused first, then Tab and Shift+Tab go to an optional
 * handler, Return starts a new line with the indentation of the one before, soft breaks are
 * stepped over, surrogate pairs are deleted whole, and only then does the base widget act.
 * markCaret() owns the extra selections and rebuilds them from the caret line, the problem marks
 * given to setProblemMarks() and the pair marks. Each path that changes colours or marks sets
 * m_marksStale and calls it.
 */
#include "widgets/SourceEdit.h"

#include "widgets/CommandKeys.h"
#include "widgets/LineNumberMargin.h"
#include "widgets/SourceHighlighter.h"
#include "widgets/SourceLayout.h"
#include "widgets/SourcePairs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

SourceEdit::SourceEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    doc->setDocumentLayout(new SourceLayout(doc));
    setDocument(doc);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
    // Keep the selection drawn while another window (a search dialog) has the focus.
    QPalette pal = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    setPalette(pal);

    m_highlighter = new SourceHighlighter(*this);
    m_margin = new LineNumberMargin(*this);
    m_notice = new QFrame(this);
    m_notice->setObjectName(QStringLiteral("paneNotice"));
    m_notice->setFrameShape(QFrame::StyledPanel);
    m_notice->setAutoFillBackground(true);
    m_notice->setBackgroundRole(QPalette::ToolTipBase);
    m_notice->setForegroundRole(QPalette::ToolTipText);
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setTextFormat(Qt::PlainText);
    m_noticeButton = new QPushButton(m_notice);
    m_noticeButton->setFocusPolicy(Qt::TabFocus);
    auto *noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->setContentsMargins(4, 1, 2, 1);
    noticeLayout->addWidget(m_noticeText, 1);
    noticeLayout->addWidget(m_noticeButton);
    m_notice->hide();
    connect(m_noticeButton, &QPushButton::clicked, this, &SourceEdit::noticeButtonClicked);
    // Placed again on every change in block count, since placeMargin() asks marginWidth() afresh.
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourceEdit::placeMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        // A scroll (dy not zero) scrolls the margin by the same amount; otherwise only the
        // repainted band of the margin is updated.
        if (dy != 0)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEdit::markCaret);
    // No signal has fired yet, so the margin and the caret's marks are set up once here.
    placeMargin();
    markCaret();
}

void SourceEdit::setFont(const QString &name, double size, bool bold, bool italic)
{
    QFont f = font();
    f.setFamily(name);
    // A size of zero or less keeps the current point size.
    if (size > 0)
        f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    QPlainTextEdit::setFont(f);
}

void SourceEdit::setForeColor(const QColor &color)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Text, color);
    setPalette(pal);
    m_highlighter->setColours(pal.color(QPalette::Text), pal.color(QPalette::Base));
    // markCaret() works out the caret line's colour from the palette, so a colour change forces a
    // rebuild even when the caret has not moved.
    m_marksStale = true;
    markCaret();
}

void SourceEdit::setBackColor(const QColor &color)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Base, color);
    setPalette(pal);
    m_highlighter->setColours(pal.color(QPalette::Text), pal.color(QPalette::Base));
    m_marksStale = true;
    markCaret();
}

bool SourceEdit::event(QEvent *e)
{
    // ShortcutOverride decides whether the widget claims a key before shortcuts run; ignoring it
    // for a command key lets the window's action fire instead.
    if (e->type() == QEvent::ShortcutOverride &&
        isCommandKey(*window(), *static_cast<QKeyEvent *>(e))) {
        e->ignore(); // let the window's shortcut take the key
        return false;
    }
    return QPlainTextEdit::event(e);
}

void SourceEdit::keyPressEvent(QKeyEvent *e)
{
    if (isCommandKey(*window(), *e)) {
        e->ignore(); // a command's key, whether or not its shortcut ran
        return;
    }
    // The keypad modifier is dropped, so keypad keys compare like the main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool tab = e->key() == Qt::Key_Tab && mods == Qt::NoModifier;
    // Shift+Tab can arrive either as Key_Backtab or as Key_Tab with Shift.
    const bool backTab =
        (e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Tab) && mods == Qt::ShiftModifier;
    // The handler runs only on editable text; when it answers false the key falls through to the
    // steps below.
    if ((tab || backTab) && !isReadOnly() && m_tabHandler && m_tabHandler(backTab)) {
        ensureCursorVisible();
        return;
    }
    // Shift+Return too: the widget would put in a line separator, which the page would
    // keep as a lone LF or, after a literal one, as that character.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier) && !isReadOnly()) {
        // The new line starts where the one before starts, in the same edit as the break.
        QTextCursor cursor = textCursor();
        QTextBlock block = document()->findBlock(cursor.selectionStart());
        QString text = block.text();
        qsizetype column = cursor.selectionStart() - block.position();
        // A line break typed with Shift stays inside the widget's line.
        qsizetype lineStart = text.lastIndexOf(QChar::LineSeparator, column - 1) + 1;
        // Only when the caret's line begins the block and the block continues a long line is the
        // indentation taken from the block where that line began; column becomes that block's
        // length so the scan may cover all of it.
        if (lineStart == 0 && block.userState() == AfterSoftBreak) {
            // A piece of a long line: the line starts in its first piece.
            while (block.userState() == AfterSoftBreak && block.previous().isValid())
                block = block.previous();
            text = block.text();
            column = text.size();
        }
        qsizetype indent = lineStart;
        // Shift+Return is a bare line end.
        while (mods == Qt::NoModifier && indent < column &&
               (text[indent] == u' ' || text[indent] == u'\t'))
            ++indent;
        // The break and indentation replace any selection.
        cursor.insertText(QStringLiteral("\n") + text.mid(lineStart, indent - lineStart));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // The caret is adjusted first, so deletePair() and the base widget both act from the position
    // beyond the soft break.
    stepOverSoftBreak(e);
    if (deletePair(e))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

bool SourceEdit::deletePair(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool back =
        e->key() == Qt::Key_Backspace && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
    const bool forward = e->key() == Qt::Key_Delete && mods == Qt::NoModifier;
    QTextCursor cursor = textCursor();
    // Other keys, selections and read-only text are left to the widget.
    if ((!back && !forward) || cursor.hasSelection() || isReadOnly())
        return false;
    // The widget keeps a pair whole only where both halves went in together.
    const QTextDocument *doc = document();
    // Backspace looks at the two characters before the caret, Delete at the two after. Example:
    // caret at 5 with a pair at 3 and 4: Backspace checks 3 as high and 4 as low and removes
    // positions 3 to 5.
    const int at = cursor.position() - (back ? 2 : 0);
    if (at < 0 || !doc->characterAt(at).isHighSurrogate() ||
        !doc->characterAt(at + 1).isLowSurrogate())
        return false;
    cursor.setPosition(at);
    cursor.setPosition(at + 2, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void SourceEdit::stepOverSoftBreak(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (mods != Qt::NoModifier && !shift)
        return;
    QTextCursor cursor = textCursor();
    // step is the one-character move that would cross a break: -1 for keys acting backward, +1
    // forward, 0 when the key acts on a selection or is not stepped.
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Backspace:
        step = cursor.hasSelection() ? 0 : -1;
        break;
    case Qt::Key_Delete:
        step = cursor.hasSelection() || shift ? 0 : 1;
        break;
    case Qt::Key_Left:
        // Left or Right without Shift collapses a selection, so no step; with Shift it extends the
        // selection across the break.
        step = cursor.hasSelection() && !shift ? 0 : -1;
        break;
    case Qt::Key_Right:
        step = cursor.hasSelection() && !shift ? 0 : 1;
        break;
    default:
        return;
    }
    const QTextBlock block = cursor.block();
    // A block marked AfterSoftBreak continues the one before it: moving back from its start, or
    // forward from the end of the block before it, crosses the break first, so the key then acts
    // on the character beyond.
    if ((step < 0 && cursor.atBlockStart() && block.userState() == AfterSoftBreak) ||
        (step > 0 && cursor.atBlockEnd() && block.next().userState() == AfterSoftBreak)) {
        cursor.setPosition(cursor.position() + step,
                           shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    }
}

void SourceEdit::placeMargin()
{
    // The notice takes its hinted height only while shown; the viewport's top margin leaves that
    // much room above the text.
    const int noticeHeight = m_notice->isHidden() ? 0 : m_notice->sizeHint().height();
    setViewportMargins(m_margin->marginWidth(), noticeHeight, 0, 0);
    const QRect r = contentsRect();
    // Beside the scroll bar, whose arrow stays where it was.
    const QScrollBar *bar = verticalScrollBar();
    m_notice->setGeometry(r.left(), r.top(), r.width() - (bar->isHidden() ? 0 : bar->width()),
                          noticeHeight);
    // The margin runs down the left side below the notice.
    m_margin->setGeometry(r.left(), r.top() + noticeHeight, m_margin->marginWidth(),
                          r.height() - noticeHeight);
}

void SourceEdit::showNotice(const QString &text, const QString &button)
{
    m_noticeText->setText(text);
    m_noticeText->setToolTip(text);
    m_noticeButton->setText(button);
    // An empty caption hides the button.
    m_noticeButton->setVisible(!button.isEmpty());
    m_notice->show();
    placeMargin();
}

void SourceEdit::hideNotice()
{
    // Already hidden: nothing to lay out again.
    if (m_notice->isHidden())
        return;
    m_notice->hide();
    placeMargin();
}

void SourceEdit::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    // The margin and notice sit over the frame outside any layout, so they are placed by hand
    // after each resize.
    placeMargin();
}

void SourceEdit::setProblemMarks(QList<QTextEdit::ExtraSelection> marks)
{
    m_problemMarks = std::move(marks);
    m_marksStale = true;
    markCaret();
    m_margin->update();
}

void SourceEdit::markCaret()
{
    // Typing along a line changes neither mark: the window then repaints no more than the
    // bare widget does. Marks of a pair move with the text typed before them, so typing before
    // a tag finds them marked already.
    const QTextBlock caretBlock = textCursor().block();
    QList<QTextCursor> pairs =
        SourcePairs::at(*document(), textCursor().position(), *m_highlighter);
    // Rebuilds only when the caret changed block, the pair marks differ, or something marked the
    // set stale; the pair lookup itself runs on every caret move.
    if (caretBlock == m_markedBlock && pairs == m_pairMarks && !m_marksStale)
        return;
    if (caretBlock != m_markedBlock)
        m_margin->update();
    m_markedBlock = caretBlock;
    m_marksStale = false;
    QList<QTextEdit::ExtraSelection> marks;
    const QColor base = palette().color(QPalette::Base);
    // Lightness below 0.5 counts as a dark page: its caret line is drawn lighter than the base, a
    // light page's darker.
    const bool dark = base.lightnessF() < 0.5;
    QTextEdit::ExtraSelection line;
    line.format.setBackground(dark ? base.lighter(130) : base.darker(106));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    // A cursor without a selection, with FullWidthSelection set, spans the whole width of the
    // caret's line.
    line.cursor = textCursor();
    line.cursor.clearSelection();
    marks.append(line);
    // Problem marks follow the caret line and come before the pair marks in the list given to the
    // widget.
    marks += m_problemMarks;
    m_pairMarks = std::move(pairs);
    for (const QTextCursor &pair : std::as_const(m_pairMarks)) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(dark ? QColor(0x50, 0x60, 0x30) : QColor(0xd8, 0xf0, 0x9a));
        mark.cursor = pair;
        marks.append(mark);
    }
    setExtraSelections(marks);
}
