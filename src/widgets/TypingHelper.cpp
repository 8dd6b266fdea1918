#include "widgets/TypingHelper.h"

#include "text/EditKind.h"
#include "widgets/PlainTextPane.h"
#include "widgets/SourceHighlighter.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

using HtmlLexer::Place;

namespace {

// Rows the list shows at once; it scrolls for more.
constexpr int kRowsShown = 8;
// Lines above the caret's read for the start tag it is in.
constexpr int kTagLines = 4;

bool plain(const QKeyEvent &key)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TypingHelper::TypingHelper(PlainTextPane &pane)
    : QObject(&pane), m_pane(pane), m_list(new QListWidget(pane.widget().viewport()))
{
    m_list->setObjectName(QStringLiteral("typingList"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this] { take(); });
    connect(&pane.widget(), &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_list->isVisible() && !m_updating)
            updateList();
    });
    // A list left behind by a scroll would stand beside the wrong line.
    connect(pane.widget().verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TypingHelper::close);
    connect(pane.widget().horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TypingHelper::close);
    // The pane's own filter holds keys while a page goes in; this one sees them first, and
    // lets them by until the pane takes edits.
    pane.widget().installEventFilter(this);
}

void TypingHelper::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        close();
}

bool TypingHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == &m_pane.widget())
        return keyPress(*static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusOut && watched == &m_pane.widget())
        close();
    return QObject::eventFilter(watched, event);
}

bool TypingHelper::keyPress(QKeyEvent &key)
{
    SourceEdit &edit = m_pane.widget();
    if (!m_enabled || m_pane.loading() || edit.isReadOnly())
        return false;
    if (m_list->isVisible() && plain(key)) {
        switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int rows = m_list->count();
            const int step = key.key() == Qt::Key_Up ? -1 : 1;
            m_list->setCurrentRow((m_list->currentRow() + step + rows) % rows);
            m_chosen = true;
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: {
            // Before any of a name is typed or an entry chosen, the key keeps its own use:
            // a line break after "<p " is not a wish for its first attribute. (A value's list
            // is there to be taken from its quote on.)
            using TypingHelp::ListKind;
            const ListKind kind = m_context.kind;
            const bool named = kind == ListKind::Element || kind == ListKind::Attribute ||
                               kind == ListKind::Entity;
            const bool typed = m_context.typed.size() > (kind == ListKind::Entity ? 1 : 0);
            if (named && !typed && !m_chosen) {
                close();
                return false;
            }
            take();
            return true;
        }
        case Qt::Key_Escape:
            m_dismissedAt = m_typedStart;
            close();
            return true;
        default:
            break;
        }
    }
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key.text();
    if (mods != Qt::NoModifier || text.size() != 1 || !text.at(0).isPrint()) {
        if (m_list->isVisible() && key.key() == Qt::Key_Backspace) {
            // Narrowed less: the list follows what is left of the name.
            static_cast<QObject &>(edit).event(&key);
            updateList();
            return true;
        }
        return false;
    }
    if ((text == u">" || text == u"/") && !edit.textCursor().hasSelection() &&
        typeEndTag(text.at(0))) {
        close();
        return true;
    }
    // The key is typed as usual, then the list follows the name it is part of.
    static_cast<QObject &>(edit).event(&key);
    updateList();
    return true;
}

QStringView TypingHelper::before(QString &storage, int &state) const
{
    const SourceEdit &edit = m_pane.widget();
    const QTextCursor cursor = edit.textCursor();
    QTextBlock block = cursor.block();
    storage = block.text().left(cursor.position() - block.position());
    state = edit.highlighter().stateBefore(block.blockNumber());
    // A start tag may run over a few lines: read from its first.
    for (int back = 0; back < kTagLines && block.blockNumber() > 0; ++back) {
        const Place place = HtmlLexer::placeOf(state);
        if (place != Place::Tag && place != Place::Value)
            break;
        block = block.previous();
        storage = block.text() + u'\n' + storage;
        state = edit.highlighter().stateBefore(block.blockNumber());
    }
    return storage;
}

bool TypingHelper::typeEndTag(QChar typed)
{
    QString storage;
    int state = HtmlLexer::kStart;
    const QStringView text = before(storage, state);
    QString add;
    if (typed == u'>') {
        const QTextCursor cursor = m_pane.widget().textCursor();
        const QTextBlock block = cursor.block();
        const QString after =
            block.text().mid(cursor.position() - block.position()) + u'\n' + block.next().text();
        add = TypingHelp::endTagAfterGt(text, state, after);
    } else {
        if (!text.endsWith(u'<'))
            return false;
        std::vector<HtmlLexer::Span> spans;
        const Place place = HtmlLexer::placeOf(HtmlLexer::lexLine(text.chopped(1), state, &spans));
        const qsizetype lt = m_pane.selStart() - 1;
        const QString &page = m_pane.text();
        add = TypingHelp::endTagAfterSlash(QStringView(page).left(lt),
                                           QStringView(page).sliced(lt + 1), place);
    }
    if (add.isEmpty())
        return false;
    // One edit, so one Undo takes the key and the end tag together.
    const qsizetype caret = m_pane.selStart();
    m_updating = true;
    m_pane.markNextEdit(EditKind::AddText);
    m_pane.setSelText(typed + add);
    if (typed == u'>')
        m_pane.setSelStart(caret + 1);
    m_updating = false;
    m_pane.widget().ensureCursorVisible();
    return true;
}

void TypingHelper::updateList()
{
    SourceEdit &edit = m_pane.widget();
    if (!m_enabled || edit.textCursor().hasSelection()) {
        close();
        return;
    }
    QString storage;
    int state = HtmlLexer::kStart;
    const TypingHelp::Context context = TypingHelp::contextAt(before(storage, state), state);
    if (context.kind == TypingHelp::ListKind::None) {
        m_dismissedAt = -1;
        close();
        return;
    }
    const qsizetype typedStart = m_pane.selStart() - context.typed.size();
    if (typedStart == m_dismissedAt) {
        close();
        return;
    }
    std::vector<TypingHelp::Entry> entries =
        TypingHelp::entries(context, m_folder ? m_folder() : QString());
    // Nothing to offer, or only what is typed already.
    if (entries.empty() || (entries.size() == 1 && entries.front().text == context.typed)) {
        close();
        return;
    }
    const bool same = m_list->isVisible() && entries.size() == m_entries.size() &&
                      std::equal(entries.begin(), entries.end(), m_entries.begin(),
                                 [](const auto &a, const auto &b) { return a.label == b.label; });
    m_context = context;
    m_typedStart = typedStart;
    m_entries = std::move(entries);
    if (!same) {
        m_chosen = false;
        m_list->clear();
        QStringList labels;
        labels.reserve(qsizetype(m_entries.size()));
        for (const TypingHelp::Entry &entry : m_entries)
            labels.append(entry.label);
        m_list->addItems(labels);
        m_list->setCurrentRow(0);
        if (m_list->font() != edit.font())
            m_list->setFont(edit.font());
        // As wide as the longest label; measuring each would cost more than the key.
        const QFontMetrics metrics(edit.font());
        const QString &longest = *std::max_element(
            labels.cbegin(), labels.cend(),
            [](const QString &a, const QString &b) { return a.size() < b.size(); });
        const int width = metrics.horizontalAdvance(longest) + metrics.averageCharWidth() * 2;
        const int rowHeight = std::max(1, m_list->sizeHintForRow(0));
        const int frame = 2 * m_list->frameWidth();
        const int rows = std::min<int>(kRowsShown, m_list->count());
        const int scroll =
            m_list->count() > kRowsShown ? m_list->verticalScrollBar()->sizeHint().width() : 0;
        m_list->resize(std::min(width + frame + scroll, std::max(80, edit.viewport()->width() - 4)),
                       rows * rowHeight + frame);
    }
    // Under the start of the name, so it stays put while the name is typed; above it where
    // the pane has no room below.
    QTextCursor nameStart = edit.textCursor();
    nameStart.setPosition(std::max(0, nameStart.position() - int(context.typed.size())));
    const QRect caret = edit.cursorRect(nameStart);
    const QWidget *viewport = edit.viewport();
    int x = std::clamp(caret.left(), 0, std::max(0, viewport->width() - m_list->width()));
    int y = caret.bottom() + 2;
    if (y + m_list->height() > viewport->height() && caret.top() - m_list->height() - 2 >= 0)
        y = caret.top() - m_list->height() - 2;
    if (m_list->pos() != QPoint(x, y))
        m_list->move(x, y);
    if (!m_list->isVisible()) {
        m_list->show();
        m_list->raise();
    }
}

void TypingHelper::take()
{
    const int row = m_list->currentRow();
    if (row < 0 || size_t(row) >= m_entries.size())
        return;
    const TypingHelp::Entry entry = m_entries[size_t(row)];
    const qsizetype start = m_typedStart;
    m_updating = true;
    const qsizetype caret = m_pane.selStart();
    m_pane.setSelStart(start);
    m_pane.setSelLength(caret - start);
    m_pane.setSelText(entry.text);
    if (entry.caretBack > 0)
        m_pane.setSelStart(start + entry.text.size() - entry.caretBack);
    m_updating = false;
    close();
    m_pane.widget().ensureCursorVisible();
    // An attribute's quotes may have values to offer, a folder its files.
    if (entry.caretBack > 0 || entry.text.endsWith(u'/'))
        updateList();
}

void TypingHelper::close()
{
    if (m_list->isVisible())
        m_list->hide();
}
