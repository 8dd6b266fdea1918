#include "widgets/LineNumberMargin.h"

#include "widgets/SourceEdit.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

LineNumberMargin::LineNumberMargin(SourceEdit &edit) : QWidget(&edit), m_edit(edit)
{
    // It fills all it paints: the pane and the window behind it need no painting first, at
    // each key that repaints the caret's line number.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int LineNumberMargin::marginWidth() const
{
    int digits = 1;
    for (int n = std::max(1, m_edit.blockCount()); n >= 10; n /= 10)
        ++digits;
    // Room at the left for a problem's mark.
    return 8 + problemMarkSide() + m_edit.fontMetrics().horizontalAdvance(u'9') * std::max(digits, 2);
}

int LineNumberMargin::problemMarkSide() const
{
    return m_edit.fontMetrics().height() / 3;
}

void LineNumberMargin::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    const QPalette pal = m_edit.palette();
    painter.fillRect(e->rect(), pal.color(QPalette::Window));
    const int caretBlock = m_edit.textCursor().blockNumber();
    QTextBlock block = m_edit.firstVisibleBlock();
    int top = qRound(m_edit.blockBoundingGeometry(block).translated(m_edit.contentOffset()).top());
    QFont bold = m_edit.font();
    bold.setBold(true);
    // The marks of problems, in the order of the text (they move with it and never pass one
    // another): from the first on a block shown on.
    const QList<QTextEdit::ExtraSelection> &marks = m_edit.problemMarks();
    auto mark = std::lower_bound(marks.cbegin(), marks.cend(), block.position(),
                                 [](const QTextEdit::ExtraSelection &m, int position) {
                                     return m.cursor.selectionStart() < position;
                                 });
    // The pieces of a long line after its first have no number of their own.
    int line = m_edit.m_lineOfBlock(block.blockNumber());
    for (bool first = true; block.isValid() && top <= e->rect().bottom(); first = false) {
        const bool piece = block.userState() == AfterSoftBreak;
        if (!first && !piece)
            ++line;
        const int height = qRound(m_edit.blockBoundingRect(block).height());
        // The colour of the worst problem that starts in the block (an error's mark says so
        // in its UserProperty).
        const QTextEdit::ExtraSelection *worst = nullptr;
        for (; mark != marks.cend() && mark->cursor.selectionStart() < block.position() + block.length();
             ++mark) {
            if (!worst || mark->format.boolProperty(QTextFormat::UserProperty))
                worst = &*mark;
        }
        if (worst && block.isVisible()) {
            const int side = problemMarkSide();
            painter.fillRect(1, top + (m_edit.fontMetrics().height() - side) / 2, side, side,
                             worst->format.underlineColor());
        }
        if (!piece && block.isVisible() && top + height >= e->rect().top()) {
            const bool caret = block.blockNumber() == caretBlock;
            painter.setFont(caret ? bold : m_edit.font());
            painter.setPen(pal.color(caret ? QPalette::WindowText : QPalette::PlaceholderText));
            painter.drawText(0, top, width() - 4, m_edit.fontMetrics().height(), Qt::AlignRight,
                             QString::number(line + 1));
        }
        top += height;
        block = block.next();
    }
}
