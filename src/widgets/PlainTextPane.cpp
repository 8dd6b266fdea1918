#include "widgets/PlainTextPane.h"

#include "widgets/CommandKeys.h"
#include "widgets/SourceHighlighter.h"
#include "widgets/SourcePairs.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <utility>

namespace {

constexpr QChar kBlockBreak = QChar::ParagraphSeparator;  // a line end, as the widget reads out
constexpr QChar kLineBreak = QChar::LineSeparator;        // a lone LF typed with Shift+Return
constexpr QChar kCrMark = QChar(0x240D);                  // a lone CR
constexpr QChar kBreakMark = QChar::ReplacementCharacter; // a character the widget would break on
// Set on a marked stand-in: the character of the text that it shows.
constexpr int kStandsForProperty = QTextFormat::UserProperty + 1;
// A long line is cut into pieces of about kPiece characters, at a tag's end or a space where
// there is one near.
constexpr qsizetype kLongLine = PlainTextPane::kLongLine;
constexpr qsizetype kPiece = 4000;
constexpr qsizetype kPieceSlack = 200;

bool isStandIn(QChar c)
{
    return c == kLineBreak || c == kCrMark;
}

// The keys the window's commands own; the widget must not act on them itself.
// Characters of the text that cannot go into the widget as they are: the stand-ins, and
// those that the widget would turn into a line break.
bool needsMark(char16_t c)
{
    return c == kLineBreak || c == kCrMark || c == kBlockBreak || c == 0xFDD0 || c == 0xFDD1;
}

// What the widget shows for a marked character.
QChar markFor(QChar c)
{
    return isStandIn(c) ? c : kBreakMark;
}

// The document character for a widget character that is not a line end.
QChar fromWidgetChar(QChar c)
{
    if (c == kLineBreak)
        return u'\n';
    return c == kCrMark ? QChar(u'\r') : c;
}

// What a text holds beyond ordinary characters and CR LF pairs.
struct TextScan
{
    bool loneCr = false;
    bool loneLf = false;
    bool marked = false;
};

TextScan scan(const QString &text)
{
    TextScan found;
    const qsizetype n = text.size();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c > u'\r' && c < kLineBreak.unicode())
            continue;
        if (c == u'\r') {
            if (i + 1 < n && s[i + 1] == u'\n')
                ++i;
            else
                found.loneCr = true;
        } else if (c == u'\n') {
            found.loneLf = true;
        } else if (needsMark(c)) {
            found.marked = true;
        }
    }
    return found;
}

// True when a line of text, which starts column characters into its line, is too long for
// one block of the widget.
bool hasLongLine(QStringView text, qsizetype column)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (column + end - start > kLongLine)
            return true;
        column = 0;
        start = end + 1;
    }
    return false;
}

// Appends an unmarked run of the text to out as the widget takes it, with its long lines cut
// into pieces by soft breaks (U+2029, which the text itself never brings: it is marked), and
// the state of the block that each of its breaks starts to states. column is where the run
// starts in its line, and where the next one starts after it.
void appendPieces(QStringView run, qsizetype &column, QString &out, std::vector<int> &states)
{
    const qsizetype n = run.size();
    bool cutting = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == 0 || run[i - 1] == u'\n') {
            // Only a line too long for one block is cut.
            const qsizetype end = run.indexOf(u'\n', i);
            cutting = column + (end < 0 ? n : end) - i > kLongLine;
        }
        const QChar c = run[i];
        if (c == u'\n') {
            states.push_back(i > 0 && run[i - 1] == u'\r' ? AfterCrLf : AfterLoneLf);
            out += c;
            column = 0;
            continue;
        }
        if (c == u'\r' && i + 1 < n && run[i + 1] == u'\n') {
            out += c;
            continue;
        }
        out += c == u'\r' ? kCrMark : c;
        ++column;
        // A cut goes between two characters of the line, never inside a surrogate pair.
        if (!cutting || column < kPiece || i + 1 >= n || c.isHighSurrogate() ||
            run[i + 1] == u'\n' || run[i + 1] == u'\r')
            continue;
        if (column >= kPiece + kPieceSlack || c == u'>' || c == u' ') {
            out += kBlockBreak;
            states.push_back(AfterSoftBreak);
            column = 0;
        }
    }
}

// An unmarked run of the text as the widget takes it: insertText makes a block break of
// each CR LF and each lone LF by itself, so only a lone CR needs its mark.
QString widgetRun(QStringView run)
{
    QString out = run.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i) == u'\r' && (i + 1 == out.size() || out.at(i + 1) != u'\n'))
            out[i] = kCrMark;
    }
    return out;
}

// A text up to twice this many characters goes into the widget in one go; a larger one a
// piece of about this size at a time, each a few tens of milliseconds.
constexpr qsizetype kLoadPiece = qsizetype(1) << 20;

// Where the piece of text that starts at from ends: after a line end where there is one
// near, and never inside a CR LF or a surrogate pair.
qsizetype pieceEnd(const QString &text, qsizetype from)
{
    const qsizetype left = text.size() - from;
    if (left <= kLoadPiece * (from == 0 ? 2 : 1))
        return text.size();
    qsizetype cut = from + kLoadPiece;
    const qsizetype lf = text.indexOf(u'\n', cut);
    if (lf >= 0 && lf - cut < kLoadPiece)
        return lf + 1;
    while (cut < text.size() && (text.at(cut - 1) == u'\r' || text.at(cut - 1).isHighSurrogate()))
        ++cut;
    return cut;
}

} // namespace

// The pane's document layout. A change of one line's colours is a change of the line's whole
// length, which the plain layout takes as reaching into the next line, and answers with a
// repaint of the whole pane; told instead that the change stays in the line, it lays out and
// repaints that line alone, as for a key.
class SourceLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void documentChanged(int from, int removed, int added) override
    {
        QTextDocument *doc = document();
        const QTextBlock block = doc->findBlock(from);
        const int count = doc->blockCount();
        if (count == m_blockCount && added > 0 && block.isValid() &&
            doc->findBlock(from + added - 1) == block) {
            QPlainTextDocumentLayout::documentChanged(from, 0, added);
            return;
        }
        m_blockCount = count;
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    int m_blockCount = 1;
};

// The margin at the pane's left: the line numbers, the caret's in bold.
class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(SourceEdit &edit) : QWidget(&edit), m_edit(edit) {}
    QSize sizeHint() const override { return {m_edit.marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *e) override { m_edit.paintMargin(e); }

private:
    SourceEdit &m_edit;
};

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
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourceEdit::placeMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SourceEdit::markCaret);
    placeMargin();
    markCaret();
}

void SourceEdit::setFont(const QString &name, double size, bool bold, bool italic)
{
    QFont f = font();
    f.setFamily(name);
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
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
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
        cursor.insertText(QStringLiteral("\n") + text.mid(lineStart, indent - lineStart));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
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
    if ((!back && !forward) || cursor.hasSelection() || isReadOnly())
        return false;
    // The widget keeps a pair whole only where both halves went in together.
    const QTextDocument *doc = document();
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
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Backspace:
        step = cursor.hasSelection() ? 0 : -1;
        break;
    case Qt::Key_Delete:
        step = cursor.hasSelection() || shift ? 0 : 1;
        break;
    case Qt::Key_Left:
        step = cursor.hasSelection() && !shift ? 0 : -1;
        break;
    case Qt::Key_Right:
        step = cursor.hasSelection() && !shift ? 0 : 1;
        break;
    default:
        return;
    }
    const QTextBlock block = cursor.block();
    if ((step < 0 && cursor.atBlockStart() && block.userState() == AfterSoftBreak) ||
        (step > 0 && cursor.atBlockEnd() && block.next().userState() == AfterSoftBreak)) {
        cursor.setPosition(cursor.position() + step,
                           shift ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    }
}

int SourceEdit::marginWidth() const
{
    int digits = 1;
    for (int n = std::max(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(u'9') * std::max(digits, 2);
}

void SourceEdit::placeMargin()
{
    const int noticeHeight = m_notice->isHidden() ? 0 : m_notice->sizeHint().height();
    setViewportMargins(marginWidth(), noticeHeight, 0, 0);
    const QRect r = contentsRect();
    // Beside the scroll bar, whose arrow stays where it was.
    const QScrollBar *bar = verticalScrollBar();
    m_notice->setGeometry(r.left(), r.top(), r.width() - (bar->isHidden() ? 0 : bar->width()),
                          noticeHeight);
    m_margin->setGeometry(r.left(), r.top() + noticeHeight, marginWidth(),
                          r.height() - noticeHeight);
}

void SourceEdit::showNotice(const QString &text, const QString &button)
{
    m_noticeText->setText(text);
    m_noticeText->setToolTip(text);
    m_noticeButton->setText(button);
    m_noticeButton->setVisible(!button.isEmpty());
    m_notice->show();
    placeMargin();
}

void SourceEdit::hideNotice()
{
    if (m_notice->isHidden())
        return;
    m_notice->hide();
    placeMargin();
}

void SourceEdit::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    placeMargin();
}

void SourceEdit::paintMargin(QPaintEvent *e)
{
    QPainter painter(m_margin);
    const QPalette pal = palette();
    painter.fillRect(e->rect(), pal.color(QPalette::Window));
    const int caretBlock = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    QFont bold = font();
    bold.setBold(true);
    // The pieces of a long line after its first have no number of their own.
    int line = m_lineOfBlock(block.blockNumber());
    for (bool first = true; block.isValid() && top <= e->rect().bottom(); first = false) {
        const bool piece = block.userState() == AfterSoftBreak;
        if (!first && !piece)
            ++line;
        const int height = qRound(blockBoundingRect(block).height());
        if (!piece && block.isVisible() && top + height >= e->rect().top()) {
            const bool caret = block.blockNumber() == caretBlock;
            painter.setFont(caret ? bold : font());
            painter.setPen(pal.color(caret ? QPalette::WindowText : QPalette::PlaceholderText));
            painter.drawText(0, top, m_margin->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(line + 1));
        }
        top += height;
        block = block.next();
    }
}

void SourceEdit::markCaret()
{
    // Typing along a line changes neither mark: the window then repaints no more than the
    // bare widget does.
    const QTextBlock caretBlock = textCursor().block();
    QList<QTextCursor> pairs =
        SourcePairs::at(*document(), textCursor().position(), *m_highlighter);
    if (caretBlock == m_markedBlock && pairs.isEmpty() && m_pairMarks.isEmpty() && !m_marksStale)
        return;
    if (caretBlock != m_markedBlock)
        m_margin->update();
    m_markedBlock = caretBlock;
    m_marksStale = false;
    QList<QTextEdit::ExtraSelection> marks;
    const QColor base = palette().color(QPalette::Base);
    const bool dark = base.lightnessF() < 0.5;
    QTextEdit::ExtraSelection line;
    line.format.setBackground(dark ? base.lighter(130) : base.darker(106));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    line.cursor.clearSelection();
    marks.append(line);
    m_pairMarks = std::move(pairs);
    for (const QTextCursor &pair : std::as_const(m_pairMarks)) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(dark ? QColor(0x50, 0x60, 0x30) : QColor(0xd8, 0xf0, 0x9a));
        mark.cursor = pair;
        marks.append(mark);
    }
    setExtraSelections(marks);
}

HtmlLexer::Kind PlainTextPane::kindAt(qsizetype offset) const
{
    completeLoad();
    return m_edit.highlighter().kindAt(toWidget(offset));
}

PlainTextPane::PlainTextPane(SourceEdit &edit) : SourcePane(&edit), m_edit(edit)
{
    reindexAll();
    m_edit.setLineOfBlock([this](int block) {
        return block - int(std::upper_bound(m_softBlocks.begin(), m_softBlocks.end(), block) -
                           m_softBlocks.begin());
    });
    connect(m_edit.document(), &QTextDocument::contentsChange, this,
            &PlainTextPane::onContentsChange);
    m_loadTimer.setInterval(0);
    connect(&m_loadTimer, &QTimer::timeout, this, &PlainTextPane::loadPiece);
    m_edit.installEventFilter(this);
}

bool PlainTextPane::eventFilter(QObject *watched, QEvent *event)
{
    if (m_loading && watched == &m_edit &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        m_heldKeys.emplace_back(event->clone());
        return true;
    }
    return SourcePane::eventFilter(watched, event);
}

void PlainTextPane::loadPiece()
{
    m_assigning = true;
    const qsizetype end = pieceEnd(m_cache.whole(), m_loadedTo);
    QTextCursor cursor(m_edit.document());
    cursor.movePosition(QTextCursor::End);
    insertAt(cursor, m_cache.mid(m_loadedTo, end - m_loadedTo));
    m_loadedTo = end;
    m_assigning = false;
    if (end == m_cache.size())
        endLoad();
}

void PlainTextPane::completeLoad() const
{
    // The widget is the pane's to fill; the text it shows does not change.
    auto *self = const_cast<PlainTextPane *>(this);
    while (self->m_loading)
        self->loadPiece();
}

void PlainTextPane::endLoad()
{
    m_loading = false;
    m_loadTimer.stop();
    reindexAll();
    m_edit.setReadOnly(false);
    std::vector<std::unique_ptr<QEvent>> held;
    held.swap(m_heldKeys);
    for (const auto &key : held)
        QCoreApplication::sendEvent(&m_edit, key.get());
}

void PlainTextPane::onContentsChange(int position, int removed, int added)
{
    if (m_assigning || (removed == 0 && added == 0) || m_edit.highlighter().restyling())
        return;
    followUserEdit(position, added);
}

void PlainTextPane::followUserEdit(int position, int added)
{
    const QTextDocument *doc = m_edit.document();
    // The range may reach over the document's implicit last block break; clamp it.
    const int widgetLength = doc->characterCount() - 1;
    const int from = std::min(position, widgetLength);
    const int to = std::min(position + added, widgetLength);
    const int first = doc->findBlock(from).blockNumber();
    const int addedBreaks = doc->findBlock(to).blockNumber() - first;
    const int removedBreaks = addedBreaks - (doc->blockCount() - m_blockCount);
    if (lineEnds() == LineEnds::Lf) {
        // A line the user breaks on an LF page ends in LF.
        QTextBlock block = doc->findBlockByNumber(first);
        for (int n = 0; n < addedBreaks && block.isValid(); ++n) {
            block = block.next();
            if (block.userState() == AfterCrLf)
                block.setUserState(AfterLoneLf);
        }
    }
    if (m_mayHaveMarks && marked(from, to)) {
        // What the user typed is never a stand-in, whatever mark the character before it
        // lent it.
        const bool wasAssigning = std::exchange(m_assigning, true);
        QTextCursor typed(m_edit.document());
        typed.setPosition(from);
        typed.setPosition(to, QTextCursor::KeepAnchor);
        typed.setCharFormat(QTextCharFormat());
        m_assigning = wasAssigning;
    }
    if (removedBreaks >= 0) {
        // Blocks before the change are untouched, so its start maps as before.
        const qsizetype docStart = toDoc(from);
        reindex(first, removedBreaks, addedBreaks);
        const QString addedText = docText(from, to);
        const qsizetype removedLength = m_cache.size() + addedText.size() - length();
        if (removedLength >= 0 && docStart + removedLength <= m_cache.size()) {
            if (removedLength == 0 && addedText.isEmpty())
                return; // a soft break came or went: the text is as it was
            const QString removedText = m_cache.mid(docStart, removedLength);
            m_cache.replace(docStart, removedLength, addedText);
            joinLineEnd(docStart);
            joinLineEnd(docStart + addedText.size());
            announce(docStart, removedText, addedText);
            return;
        }
    }
    // A change report that does not add up: read the text afresh and find what changed.
    reindexAll();
    const QString old = m_cache.whole();
    const QString now = docText(0, widgetLength);
    m_cache.assign(now);
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(old.size(), now.size());
    while (prefix < shorter && old.at(prefix) == now.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           old.at(old.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
        ++suffix;
    announce(prefix, old.mid(prefix, old.size() - prefix - suffix),
             now.mid(prefix, now.size() - prefix - suffix));
}

QString PlainTextPane::text() const
{
    return m_cache.whole();
}

QString PlainTextPane::docText(int from, int to) const
{
    const QTextDocument *doc = m_edit.document();
    QString out;
    if (from >= to)
        return out;
    QTextBlock block = doc->findBlock(from);
    // Each block break in the range is the line end that the next block remembers, or
    // nothing when it cuts a long line.
    auto lineEnd = [&block] {
        block = block.next();
        switch (block.userState()) {
        case AfterLoneLf:
            return QStringView(u"\n");
        case AfterSoftBreak:
            return QStringView();
        default:
            return QStringView(u"\r\n");
        }
    };
    if (!m_mayHaveMarks) {
        QTextCursor cursor(block);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        const QString raw = cursor.selectedText();
        out.reserve(raw.size() + raw.size() / 32 + 16);
        const QChar *p = raw.constData();
        const QChar *end = p + raw.size();
        while (p != end) {
            const QChar *run = p;
            while (p != end && *p != kBlockBreak && !isStandIn(*p))
                ++p;
            out.append(run, p - run);
            if (p == end)
                break;
            if (*p == kBlockBreak)
                out.append(lineEnd());
            else
                out.append(fromWidgetChar(*p));
            ++p;
        }
        return out;
    }
    // Marked stand-ins show the character their format names.
    while (block.isValid() && block.position() < to) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QString piece = fragment.text().mid(start - fragment.position(), end - start);
            const QVariant standsFor = fragment.charFormat().property(kStandsForProperty);
            const QChar original =
                standsFor.isValid() ? QChar(char16_t(standsFor.toUInt())) : QChar();
            for (const QChar c : piece)
                out += standsFor.isValid() && c == markFor(original) ? original : fromWidgetChar(c);
        }
        const int breakAt = block.position() + block.length() - 1;
        if (breakAt < from || breakAt >= to)
            break;
        out.append(lineEnd());
    }
    return out;
}

qsizetype PlainTextPane::length() const
{
    if (m_loading)
        return m_cache.size(); // no edit changes the text until the widget holds it all
    const QTextDocument *doc = m_edit.document();
    return doc->characterCount() - 1 + shiftAt(doc->blockCount() - 1);
}

int PlainTextPane::shiftAt(int block) const
{
    const auto upTo = [block](const std::vector<int> &index) {
        return int(std::upper_bound(index.begin(), index.end(), block) - index.begin());
    };
    return block - upTo(m_loneLfBlocks) - 2 * upTo(m_softBlocks);
}

qsizetype PlainTextPane::toDoc(int widgetPos) const
{
    return widgetPos + shiftAt(m_edit.document()->findBlock(widgetPos).blockNumber());
}

int PlainTextPane::toWidget(qsizetype docPos) const
{
    const QTextDocument *doc = m_edit.document();
    // The last block whose start in the document text is at or before docPos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + shiftAt(mid) <= docPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const qsizetype widgetPos = docPos - shiftAt(lo);
    // A position between the CR and the LF of a line end falls on the block's end.
    return static_cast<int>(std::min<qsizetype>(widgetPos, block.position() + block.length() - 1));
}

void PlainTextPane::reindex(int first, int removedBreaks, int addedBreaks)
{
    QTextBlock block = m_edit.document()->findBlockByNumber(first);
    // Where blocks merged, the widget gave the first the state of the last; the break
    // before the first is untouched, and so is what it stands for.
    const auto holds = [first](const std::vector<int> &index) {
        return std::binary_search(index.begin(), index.end(), first);
    };
    block.setUserState(holds(m_loneLfBlocks) ? AfterLoneLf
                       : holds(m_softBlocks) ? AfterSoftBreak
                                             : AfterCrLf);
    std::vector<int> addedLoneLfs;
    std::vector<int> addedSoft;
    for (int n = first + 1; n <= first + addedBreaks; ++n) {
        block = block.next();
        if (block.userState() == AfterLoneLf)
            addedLoneLfs.push_back(n);
        else if (block.userState() == AfterSoftBreak)
            addedSoft.push_back(n);
    }
    const int shift = addedBreaks - removedBreaks;
    for (auto [index, added] :
         {std::pair{&m_loneLfBlocks, &addedLoneLfs}, std::pair{&m_softBlocks, &addedSoft}}) {
        const auto begin = std::upper_bound(index->begin(), index->end(), first);
        const auto end = std::upper_bound(begin, index->end(), first + removedBreaks);
        if (shift != 0) {
            for (auto it = end; it != index->end(); ++it)
                *it += shift;
        }
        const auto at = index->erase(begin, end);
        index->insert(at, added->begin(), added->end());
    }
    m_blockCount = m_edit.document()->blockCount();
}

void PlainTextPane::reindexAll()
{
    m_loneLfBlocks.clear();
    m_softBlocks.clear();
    const QTextDocument *doc = m_edit.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == AfterLoneLf)
            m_loneLfBlocks.push_back(block.blockNumber());
        else if (block.userState() == AfterSoftBreak)
            m_softBlocks.push_back(block.blockNumber());
    }
    m_blockCount = doc->blockCount();
}

void PlainTextPane::insertAt(QTextCursor &cursor, const QString &text)
{
    const int first = cursor.blockNumber();
    const TextScan found = scan(text);
    const bool cut = hasLongLine(text, cursor.positionInBlock());
    // An explicit plain format, so nothing inherits the mark of a stand-in before it.
    const QTextCharFormat plain;
    std::vector<int> states; // of the new blocks, in order, when not all follow a CR LF
    if (!found.marked && !cut) {
        cursor.insertText(found.loneCr ? widgetRun(text) : text, plain);
        if (!found.loneLf)
            return; // every new block follows a CR LF, as a new block does by itself
        for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
            states.push_back(i > 0 && text.at(i - 1) == u'\r' ? AfterCrLf : AfterLoneLf);
    } else {
        qsizetype column = cursor.positionInBlock();
        QString run;
        qsizetype runStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !needsMark(text.at(i).unicode()))
                continue;
            if (i > runStart) {
                run.clear();
                appendPieces(QStringView(text).mid(runStart, i - runStart), column, run, states);
                cursor.insertText(run, plain);
            }
            if (i < text.size()) {
                QTextCharFormat marked;
                marked.setProperty(kStandsForProperty, uint(text.at(i).unicode()));
                cursor.insertText(QString(markFor(text.at(i))), marked);
                m_mayHaveMarks = true;
                ++column;
            }
            runStart = i + 1;
        }
    }
    QTextBlock block = m_edit.document()->findBlockByNumber(first);
    for (const int state : states) {
        block = block.next();
        block.setUserState(state);
    }
    if (cut && !m_longLines) {
        m_longLines = true;
        emit longLinesChanged(true);
    }
}

bool PlainTextPane::marked(int from, int to) const
{
    const QTextDocument *doc = m_edit.document();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < to && fragment.position() + fragment.length() > from &&
                fragment.charFormat().hasProperty(kStandsForProperty))
                return true;
        }
    }
    return false;
}

void PlainTextPane::joinLineEnd(qsizetype offset)
{
    if (offset <= 0 || offset >= m_cache.size() || m_cache.mid(offset - 1, 2) != u"\r\n")
        return;
    const QTextDocument *doc = m_edit.document();
    const int cr = toWidget(offset - 1);
    const QTextBlock block = doc->findBlock(cr);
    if (doc->characterAt(cr) != kCrMark || cr + 1 != block.position() + block.length() - 1 ||
        block.next().userState() != AfterLoneLf)
        return; // already shown as one line end
    // The text is as it was: only the widget changes, and the caret keeps its place in it.
    const QTextCursor caret = m_edit.textCursor();
    const qsizetype anchor = toDoc(caret.anchor());
    const qsizetype position = toDoc(caret.position());
    const bool wasAssigning = std::exchange(m_assigning, true);
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(cr);
    cursor.setPosition(cr + 2, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertAt(cursor, QStringLiteral("\r\n"));
    cursor.endEditBlock();
    reindex(block.blockNumber(), 1, 1);
    QTextCursor restored(m_edit.document());
    restored.setPosition(toWidget(anchor));
    restored.setPosition(toWidget(position), QTextCursor::KeepAnchor);
    m_edit.setTextCursor(restored);
    m_assigning = wasAssigning;
}

void PlainTextPane::setText(const QString &text)
{
    m_assigning = true;
    m_mayHaveMarks = false;
    const bool wasLoading = m_loading;
    m_loading = false; // a load under way gives way to the new text
    m_loadTimer.stop();
    if (std::exchange(m_longLines, false))
        emit longLinesChanged(false);
    const QString old = m_cache.whole();
    m_cache.assign(text);
    const qsizetype first = pieceEnd(text, 0);
    fill(first == text.size() ? text : text.left(first));
    if (first < text.size()) {
        m_loading = true;
        m_loadedTo = first;
        m_edit.setReadOnly(true);
        m_loadTimer.start();
    } else if (wasLoading) {
        endLoad();
    }
    m_assigning = false;
    announce(0, old, text);
}

void PlainTextPane::fill(const QString &text)
{
    const TextScan found = scan(text);
    if (!found.marked && !found.loneCr && !hasLongLine(text, 0)) {
        // The widget gives new text the format at its caret: that of the old page's first
        // character, which may be a stand-in's mark.
        m_edit.setCurrentCharFormat(QTextCharFormat());
        m_edit.setPlainText(text); // leaves the caret at 0
        // Each LF made one block; the index is built in the same pass.
        m_loneLfBlocks.clear();
        m_softBlocks.clear();
        if (found.loneLf) {
            QTextBlock block = m_edit.document()->begin();
            int number = 0;
            for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) {
                block = block.next();
                ++number;
                if (i == 0 || text.at(i - 1) != u'\r') {
                    block.setUserState(AfterLoneLf);
                    m_loneLfBlocks.push_back(number);
                }
            }
        }
        m_blockCount = m_edit.document()->blockCount();
    } else {
        m_edit.document()->clear();
        QTextCursor cursor(m_edit.document());
        cursor.beginEditBlock();
        insertAt(cursor, text);
        cursor.endEditBlock();
        cursor.setPosition(0);
        m_edit.setTextCursor(cursor);
        reindexAll();
    }
}

qsizetype PlainTextPane::selStart() const
{
    completeLoad();
    return toDoc(m_edit.textCursor().selectionStart());
}

qsizetype PlainTextPane::selLength() const
{
    completeLoad();
    const QTextCursor cursor = m_edit.textCursor();
    return toDoc(cursor.selectionEnd()) - toDoc(cursor.selectionStart());
}

void PlainTextPane::setSelStart(qsizetype offset)
{
    completeLoad();
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(toWidget(std::clamp<qsizetype>(offset, 0, length())));
    m_edit.setTextCursor(cursor);
}

void PlainTextPane::setSelLength(qsizetype length)
{
    completeLoad();
    const qsizetype start = selStart();
    const qsizetype end = start + std::clamp<qsizetype>(length, 0, this->length() - start);
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(toWidget(start));
    cursor.setPosition(toWidget(end), QTextCursor::KeepAnchor);
    m_edit.setTextCursor(cursor);
}

QString PlainTextPane::selText() const
{
    return m_cache.mid(selStart(), selLength());
}

void PlainTextPane::setSelText(const QString &text)
{
    completeLoad();
    m_assigning = true;
    const qsizetype start = selStart();
    const qsizetype length = selLength();
    const QString removed = m_cache.mid(start, length);
    m_cache.replace(start, length, text);
    QTextCursor cursor = m_edit.textCursor();
    const QTextDocument *doc = m_edit.document();
    const int first = doc->findBlock(cursor.selectionStart()).blockNumber();
    const int removedBreaks = doc->findBlock(cursor.selectionEnd()).blockNumber() - first;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertAt(cursor, text);
    cursor.endEditBlock();
    reindex(first, removedBreaks, cursor.blockNumber() - first);
    m_edit.setTextCursor(cursor);
    joinLineEnd(start);
    joinLineEnd(start + text.size());
    m_assigning = false;
    announce(start, removed, text);
}

void PlainTextPane::setFocus()
{
    m_edit.setFocus(Qt::OtherFocusReason);
}
