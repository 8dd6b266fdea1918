#include "app/PlainTextPane.h"

#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace {

constexpr QChar kParagraph = QChar::ParagraphSeparator; // a block break: CR LF
constexpr QChar kLineBreak = QChar::LineSeparator;      // a lone LF
constexpr QChar kCrMark = QChar(0x240D);                // a lone CR
// Set on a U+2028 or U+240D that the text itself holds, so it is not read as LF or CR.
constexpr int kLiteralProperty = QTextFormat::UserProperty + 1;

bool isStandIn(QChar c)
{
    return c == kLineBreak || c == kCrMark;
}

// The keys the window's commands own; the widget must not act on them itself.
bool isEditorKey(const QKeyEvent *e)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Undo,    QKeySequence::Redo,      QKeySequence::Cut,  QKeySequence::Copy,
        QKeySequence::Paste,   QKeySequence::SelectAll, QKeySequence::Find, QKeySequence::FindNext,
        QKeySequence::Replace, QKeySequence::New,       QKeySequence::Open, QKeySequence::Save,
        QKeySequence::Print,
    };
    for (auto key : keys) {
        if (e->matches(key))
            return true;
    }
    const QKeyCombination combo = e->keyCombination();
    return combo == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           combo == QKeyCombination(Qt::ControlModifier, Qt::Key_H) ||
           combo == QKeyCombination(Qt::NoModifier, Qt::Key_F3);
}

// The document text of widget text: block breaks become CR LF, the stand-ins LF and CR.
QString fromWidgetText(const QString &raw)
{
    QString out;
    out.reserve(raw.size() + raw.size() / 32 + 16);
    const QChar *p = raw.constData();
    const QChar *end = p + raw.size();
    while (p != end) {
        const QChar *run = p;
        while (p != end && *p != kParagraph && !isStandIn(*p))
            ++p;
        out.append(run, p - run);
        if (p == end)
            break;
        if (*p == kParagraph)
            out.append(u"\r\n");
        else
            out.append(*p == kLineBreak ? u'\n' : u'\r');
        ++p;
    }
    return out;
}

// True when the widget can take text as it is: no lone CR or LF and nothing to mark.
// (insertText makes each CR LF a block break by itself.)
bool isPlain(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c > u'\r' && c < 0x2028)
            continue;
        if (c == u'\r') {
            if (i + 1 < n && s[i + 1] == u'\n') {
                ++i;
                continue;
            }
            return false;
        }
        if (c == u'\n' || c == kParagraph || isStandIn(QChar(c)))
            return false;
    }
    return true;
}

// The text as the widget keeps it: a paragraph separator can only be a line end there.
QString asStored(const QString &text)
{
    if (!text.contains(kParagraph))
        return text;
    QString stored = text;
    return stored.replace(kParagraph, QStringLiteral("\r\n"));
}

} // namespace

SourceEdit::SourceEdit(QWidget *parent) : QPlainTextEdit(parent)
{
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

namespace {
QColor fromColorValue(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
} // namespace

void SourceEdit::setForeColor(quint32 color)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Text, fromColorValue(color));
    setPalette(pal);
}

void SourceEdit::setBackColor(quint32 color)
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Base, fromColorValue(color));
    setPalette(pal);
}

bool SourceEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && isEditorKey(static_cast<QKeyEvent *>(e))) {
        e->ignore(); // let the window's shortcut take the key
        return false;
    }
    return QPlainTextEdit::event(e);
}

void SourceEdit::keyPressEvent(QKeyEvent *e)
{
    if (isEditorKey(e)) {
        e->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

PlainTextPane::PlainTextPane(SourceEdit &edit) : SourcePane(&edit), m_edit(edit)
{
    connect(m_edit.document(), &QTextDocument::contentsChange, this,
            &PlainTextPane::onContentsChange);
}

void PlainTextPane::onContentsChange(int position, int removed, int added)
{
    if (m_assigning || (removed == 0 && added == 0))
        return;
    followUserEdit(position, added);
}

void PlainTextPane::followUserEdit(int position, int added)
{
    const QTextDocument *doc = m_edit.document();
    if (!m_mayHaveLiterals) {
        // The range may reach over the document's implicit last block break; clamp it.
        const int widgetLength = doc->characterCount() - 1;
        const int from = std::min(position, widgetLength);
        const int to = std::min(position + added, widgetLength);
        QTextCursor cursor(m_edit.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        const QString addedText = fromWidgetText(cursor.selectedText());
        // Blocks before the change are untouched, so its start maps as before.
        const qsizetype docStart = toDoc(from);
        const qsizetype removedLength = m_cache.size() + addedText.size() - length();
        if (removedLength >= 0 && docStart + removedLength <= m_cache.size()) {
            const QString removedText = m_cache.mid(docStart, removedLength);
            m_cache.replace(docStart, removedLength, addedText);
            announce(docStart, removedText, addedText);
            return;
        }
    }
    // Marked characters in the document (or a change report that does not add up): read
    // the text afresh and find what changed between the two.
    const QString old = m_cache;
    m_cache = rebuildText();
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(old.size(), m_cache.size());
    while (prefix < shorter && old.at(prefix) == m_cache.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           old.at(old.size() - 1 - suffix) == m_cache.at(m_cache.size() - 1 - suffix))
        ++suffix;
    announce(prefix, old.mid(prefix, old.size() - prefix - suffix),
             m_cache.mid(prefix, m_cache.size() - prefix - suffix));
}

QString PlainTextPane::text() const
{
    return m_cache;
}

QString PlainTextPane::rebuildText() const
{
    const QTextDocument *doc = m_edit.document();
    if (!m_mayHaveLiterals)
        return fromWidgetText(doc->toRawText());
    // Characters marked literal stand for themselves.
    QString out;
    out.reserve(doc->characterCount() + doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString piece = fragment.text();
            if (fragment.charFormat().hasProperty(kLiteralProperty))
                out += piece;
            else
                out += fromWidgetText(piece);
        }
        if (block.next().isValid())
            out += u"\r\n";
    }
    return out;
}

qsizetype PlainTextPane::length() const
{
    const QTextDocument *doc = m_edit.document();
    return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

qsizetype PlainTextPane::toDoc(int widgetPos) const
{
    return widgetPos + m_edit.document()->findBlock(widgetPos).blockNumber();
}

int PlainTextPane::toWidget(qsizetype docPos) const
{
    const QTextDocument *doc = m_edit.document();
    // The last block whose start in the document text is at or before docPos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= docPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const qsizetype widgetPos = docPos - lo;
    // A position between the CR and the LF of a line end falls on the block's end.
    return static_cast<int>(std::min<qsizetype>(widgetPos, block.position() + block.length() - 1));
}

void PlainTextPane::insertAt(QTextCursor &cursor, const QString &text)
{
    if (isPlain(text)) {
        cursor.insertText(text);
        return;
    }

    const qsizetype n = text.size();
    const QChar *s = text.constData();
    QTextCharFormat literal;
    literal.setProperty(kLiteralProperty, true);
    QString run;
    auto flush = [&] {
        if (!run.isEmpty())
            cursor.insertText(run, QTextCharFormat());
        run.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') {
            run += kParagraph;
            ++i;
        } else if (c == u'\r') {
            run += kCrMark;
        } else if (c == u'\n') {
            run += kLineBreak;
        } else if (isStandIn(c)) {
            flush();
            cursor.insertText(QString(c), literal);
            m_mayHaveLiterals = true;
        } else {
            run += c;
        }
    }
    flush();
}

void PlainTextPane::setText(const QString &text)
{
    m_assigning = true;
    m_mayHaveLiterals = false;
    const QString old = m_cache;
    m_cache = asStored(text);
    if (isPlain(text)) {
        m_edit.setPlainText(text); // leaves the caret at 0
    } else {
        m_edit.document()->clear();
        QTextCursor cursor(m_edit.document());
        cursor.beginEditBlock();
        insertAt(cursor, text);
        cursor.endEditBlock();
        cursor.setPosition(0);
        m_edit.setTextCursor(cursor);
    }
    m_assigning = false;
    announce(0, old, m_cache);
}

qsizetype PlainTextPane::selStart() const
{
    return toDoc(m_edit.textCursor().selectionStart());
}

qsizetype PlainTextPane::selLength() const
{
    const QTextCursor cursor = m_edit.textCursor();
    return toDoc(cursor.selectionEnd()) - toDoc(cursor.selectionStart());
}

void PlainTextPane::setSelStart(qsizetype offset)
{
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(toWidget(std::clamp<qsizetype>(offset, 0, length())));
    m_edit.setTextCursor(cursor);
}

void PlainTextPane::setSelLength(qsizetype length)
{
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
    m_assigning = true;
    const qsizetype start = selStart();
    const qsizetype length = selLength();
    const QString removed = m_cache.mid(start, length);
    const QString added = asStored(text);
    m_cache.replace(start, length, added);
    QTextCursor cursor = m_edit.textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertAt(cursor, text);
    cursor.endEditBlock();
    m_edit.setTextCursor(cursor);
    m_assigning = false;
    announce(start, removed, added);
}

void PlainTextPane::setFocus()
{
    m_edit.setFocus(Qt::OtherFocusReason);
}
