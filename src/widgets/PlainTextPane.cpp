#include "widgets/PlainTextPane.h"

#include "widgets/SourceHighlighter.h"

#include <QCoreApplication>
#include <QEvent>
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

HtmlLexer::Kind PlainTextPane::kindAt(qsizetype offset) const
{
    completeLoad();
    return m_edit.highlighter().kindAt(m_offsets.toWidget(offset));
}

PlainTextPane::PlainTextPane(SourceEdit &edit) : SourcePane(&edit), m_edit(edit), m_offsets(edit)
{
    m_edit.setLineOfBlock([this](int block) { return m_offsets.lineOfBlock(block); });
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
    m_offsets.reindexAll();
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
    const int removedBreaks = addedBreaks - (doc->blockCount() - m_offsets.blockCount());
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
        const qsizetype docStart = m_offsets.toDoc(from);
        m_offsets.reindex(first, removedBreaks, addedBreaks);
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
    m_offsets.reindexAll();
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
    return doc->characterCount() - 1 + m_offsets.shiftAt(doc->blockCount() - 1);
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
    const int cr = m_offsets.toWidget(offset - 1);
    const QTextBlock block = doc->findBlock(cr);
    if (doc->characterAt(cr) != kCrMark || cr + 1 != block.position() + block.length() - 1 ||
        block.next().userState() != AfterLoneLf)
        return; // already shown as one line end
    // The text is as it was: only the widget changes, and the caret keeps its place in it.
    const QTextCursor caret = m_edit.textCursor();
    const qsizetype anchor = m_offsets.toDoc(caret.anchor());
    const qsizetype position = m_offsets.toDoc(caret.position());
    const bool wasAssigning = std::exchange(m_assigning, true);
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(cr);
    cursor.setPosition(cr + 2, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertAt(cursor, QStringLiteral("\r\n"));
    cursor.endEditBlock();
    m_offsets.reindex(block.blockNumber(), 1, 1);
    QTextCursor restored(m_edit.document());
    restored.setPosition(m_offsets.toWidget(anchor));
    restored.setPosition(m_offsets.toWidget(position), QTextCursor::KeepAnchor);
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
        std::vector<int> loneLfBlocks;
        if (found.loneLf) {
            QTextBlock block = m_edit.document()->begin();
            int number = 0;
            for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) {
                block = block.next();
                ++number;
                if (i == 0 || text.at(i - 1) != u'\r') {
                    block.setUserState(AfterLoneLf);
                    loneLfBlocks.push_back(number);
                }
            }
        }
        m_offsets.setLoneLfBlocks(std::move(loneLfBlocks));
    } else {
        m_edit.document()->clear();
        QTextCursor cursor(m_edit.document());
        cursor.beginEditBlock();
        insertAt(cursor, text);
        cursor.endEditBlock();
        cursor.setPosition(0);
        m_edit.setTextCursor(cursor);
        m_offsets.reindexAll();
    }
}

qsizetype PlainTextPane::selStart() const
{
    completeLoad();
    return m_offsets.toDoc(m_edit.textCursor().selectionStart());
}

qsizetype PlainTextPane::selLength() const
{
    completeLoad();
    const QTextCursor cursor = m_edit.textCursor();
    return m_offsets.toDoc(cursor.selectionEnd()) - m_offsets.toDoc(cursor.selectionStart());
}

void PlainTextPane::setSelStart(qsizetype offset)
{
    completeLoad();
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(m_offsets.toWidget(std::clamp<qsizetype>(offset, 0, length())));
    m_edit.setTextCursor(cursor);
}

void PlainTextPane::setSelLength(qsizetype length)
{
    completeLoad();
    const qsizetype start = selStart();
    const qsizetype end = start + std::clamp<qsizetype>(length, 0, this->length() - start);
    QTextCursor cursor = m_edit.textCursor();
    cursor.setPosition(m_offsets.toWidget(start));
    cursor.setPosition(m_offsets.toWidget(end), QTextCursor::KeepAnchor);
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
    m_offsets.reindex(first, removedBreaks, cursor.blockNumber() - first);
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
