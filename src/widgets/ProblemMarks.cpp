/*
 * Turns a list of checked problems into wavy underlines in the source widget, a count button, a
 * non-modal list dialog, keyboard actions that step between problems, and tooltips over the
 * underlines. show() alone rebuilds the state: it fills m_problems, m_places and m_cursors in the
 * same order, so index i names the same problem in all three and in row i of the list. The cursors
 * belong to the widget's document and move with later edits, while m_places keep the line and
 * column worked out when show() ran. select(), fillList() and eventFilter() only read that state.
 */
#include "widgets/ProblemMarks.h"

#include "check/CheckTexts.h"
#include "widgets/PlainTextPane.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The count's button, as wide as its widest text from the start: where it stands (a menu
// bar's corner, say), its place may be laid out only once.
class CountButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    // The width is the larger of the default hint and that hint with the current text's advance
    // swapped for the advance of the count text at 9999 errors and 9999 warnings, so the button
    // never asks for more room as the counts grow.
    QSize sizeHint() const override
    {
        QSize size = QToolButton::sizeHint();
        const QString widest = CheckTexts::problemCount(9999, 9999);
        size.setWidth(std::max(size.width(), size.width() - fontMetrics().horizontalAdvance(text()) +
                                                 fontMetrics().horizontalAdvance(widest)));
        return size;
    }
};

const QColor kErrorColour(0xe0, 0x1b, 0x24);
const QColor kWarningColour(0xe5, 0xa5, 0x0a);
} // namespace

ProblemMarks::ProblemMarks(SourceEdit &edit, PlainTextPane &pane, QObject *parent)
    : QObject(parent), m_edit(edit), m_pane(pane), m_count(new CountButton(&edit))
{
    m_count->setAutoRaise(true);
    m_count->setObjectName(QStringLiteral("problemCount"));
    m_count->setToolTip(CheckTexts::countTip());
    connect(m_count, &QToolButton::clicked, this, &ProblemMarks::showList);
    const auto action = [this](const QString &text, const QKeySequence &key, const char *name,
                               void (ProblemMarks::*slot)()) {
        // The window's own, as its other commands are, so the pane leaves their keys to them.
        auto *a = new QAction(text, m_edit.window());
        a->setShortcut(key);
        a->setObjectName(QLatin1StringView(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_next = action(CheckTexts::nextProblem(), QKeySequence(Qt::Key_F8), "nextProblem",
                    &ProblemMarks::selectNext);
    m_previous = action(CheckTexts::previousProblem(), QKeySequence(Qt::ShiftModifier | Qt::Key_F8),
                        "previousProblem", &ProblemMarks::selectPrevious);
    m_listAction = action(CheckTexts::problemList(), {}, "problemList", &ProblemMarks::showList);
    // Tooltip events on the viewport, where the text is drawn, come to eventFilter(), which
    // answers them with the messages under the mouse.
    m_edit.viewport()->installEventFilter(this);
    // Sets the count to its no-problems caption before any check has run.
    show({});
}

ProblemMarks::~ProblemMarks()
{
    // The dialog's parent is the window, not this object, so it is deleted here if still open; the
    // QPointer reads null once it has been closed.
    delete m_list;
}

void ProblemMarks::show(const Problems &problems)
{
    // Each call takes a new number; a deferred retry acts only if no later call came in meanwhile,
    // so stale problems never overwrite newer ones.
    const quint64 shown = ++m_shown;
    if (m_pane.loading()) {
        // The widget does not hold the whole text yet: its positions are not the text's.
        // Later problems, once shown, replace these.
        QTimer::singleShot(100, this, [this, problems, shown] {
            if (shown == m_shown)
                show(problems);
        });
        return;
    }
    m_problems = problems;
    m_errors = m_warnings = 0;
    m_cursors.clear();
    QList<qsizetype> starts;
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(problems.size());
    for (const Problem &p : problems) {
        const bool error = p.severity == Problem::Severity::Error;
        ++(error ? m_errors : m_warnings);
        starts.append(p.start);
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_edit.document());
        // Problem offsets are in the pane's text; widgetPosition() maps each start and end to a
        // position in the widget's document.
        mark.cursor.setPosition(m_pane.widgetPosition(p.start));
        mark.cursor.setPosition(m_pane.widgetPosition(p.start + p.length), QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(error ? kErrorColour : kWarningColour);
        mark.format.setProperty(QTextFormat::UserProperty, error);
        m_cursors.append(mark.cursor);
        marks.append(std::move(mark));
    }
    // The places are taken once, from the starts in problem order; unlike the cursors they do not
    // follow later edits.
    m_places = placesOf(m_pane.text(), starts);
    m_edit.setProblemMarks(std::move(marks));
    m_count->setText(problems.isEmpty() ? CheckTexts::noProblems()
                                        : CheckTexts::problemCount(m_errors, m_warnings));
    // An open list is refilled now; a closed one is filled when it is next opened.
    if (m_list)
        fillList();
}

void ProblemMarks::selectNext()
{
    if (m_cursors.isEmpty())
        return;
    // The first problem in list order whose start lies after the caret's start wins. Example:
    // starts 10, 40, 70 with the caret at 40 selects 70, since a selected problem's own start does
    // not count; at 80 nothing is later, so it wraps to index 0.
    const int caret = m_edit.textCursor().selectionStart();
    for (qsizetype i = 0; i < m_cursors.size(); ++i) {
        if (m_cursors[i].selectionStart() > caret)
            return select(i);
    }
    select(0);
}

void ProblemMarks::selectPrevious()
{
    if (m_cursors.isEmpty())
        return;
    const int caret = m_edit.textCursor().selectionStart();
    // Visits indices size-1 down to 0; the test runs before the decrement, so index 0 is included.
    for (qsizetype i = m_cursors.size(); i-- > 0;) {
        if (m_cursors[i].selectionStart() < caret)
            return select(i);
    }
    select(m_cursors.size() - 1);
}

void ProblemMarks::select(qsizetype index)
{
    // Anchor at the start and position at the end, so the problem's range is selected with the
    // caret after it.
    QTextCursor range(m_edit.document());
    range.setPosition(m_cursors[index].selectionStart());
    range.setPosition(m_cursors[index].selectionEnd(), QTextCursor::KeepAnchor);
    m_edit.setTextCursor(range);
    m_edit.ensureCursorVisible();
    m_edit.setFocus();
    // Highlights the matching row only while the list is open.
    if (m_tree && index < m_tree->topLevelItemCount())
        m_tree->setCurrentItem(m_tree->topLevelItem(int(index)));
}

void ProblemMarks::showList()
{
    if (!m_list) {
        m_list = new QDialog(m_edit.window(), Qt::Tool);
        m_list->setObjectName(QStringLiteral("problemList"));
        m_list->setWindowTitle(CheckTexts::problemsTitle());
        // Closing deletes the dialog; m_list then reads null and the next call builds a new one.
        m_list->setAttribute(Qt::WA_DeleteOnClose);
        m_tree = new QTreeWidget(m_list);
        m_tree->setRootIsDecorated(false);
        m_tree->setHeaderLabels({CheckTexts::placeColumn(), CheckTexts::severityColumn(),
                                 CheckTexts::messageColumn()});
        m_tree->header()->setStretchLastSection(true);
        auto *layout = new QVBoxLayout(m_list);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_tree);
        connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
            // The row number is the problem index, because fillList() adds rows in problem order.
            select(m_tree->indexOfTopLevelItem(item));
        });
        // m_tree is a plain pointer, cleared here when its parent dialog goes, so select() and
        // show() never reach a deleted tree.
        connect(m_list, &QObject::destroyed, this, [this] { m_tree = nullptr; });
        m_list->resize(560, 240);
        fillList();
    }
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
}

void ProblemMarks::fillList()
{
    m_tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_problems.size());
    for (qsizetype i = 0; i < m_problems.size(); ++i) {
        const Problem &p = m_problems[i];
        const bool error = p.severity == Problem::Severity::Error;
        auto *item = new QTreeWidgetItem(
            {QStringLiteral("%1:%2").arg(m_places[i].line).arg(m_places[i].column),
             error ? CheckTexts::error() : CheckTexts::warning(), p.message});
        item->setForeground(1, error ? kErrorColour : kWarningColour.darker(130));
        items.append(item);
    }
    m_tree->addTopLevelItems(items);
    m_tree->resizeColumnToContents(0);
    m_tree->resizeColumnToContents(1);
}

bool ProblemMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || watched != m_edit.viewport())
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // A problem matches when the mouse position lies within its range, both ends included, so the
    // point just past its last character still shows it; an empty range never matches.
    const int pos = m_edit.cursorForPosition(help->pos()).position();
    QStringList messages;
    for (qsizetype i = 0; i < m_cursors.size(); ++i) {
        const QTextCursor &c = m_cursors[i];
        if (c.selectionStart() <= pos && pos <= c.selectionEnd() && c.hasSelection())
            messages.append(m_problems[i].message);
    }
    if (messages.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), messages.join(u'\n'), m_edit.viewport());
    // True in both cases, so the widget shows no tooltip of its own.
    return true;
}
