#pragma once

#include "check/Problem.h"
#include "check/TextPlaces.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>

class PlainTextPane;
class QAction;
class QDialog;
class QToolButton;
class QTreeWidget;
class SourceEdit;

// The page's problems where they stand in the source pane: a wavy underline (red for an
// error, amber for a warning) with the message as its tooltip and a mark in the line-number
// margin; a count that opens the list of problems; Next and Previous Problem (F8, Shift+F8),
// which select a problem's range. The marks move with the text until the next check replaces
// them.
class ProblemMarks : public QObject
{
    Q_OBJECT
public:
    ProblemMarks(SourceEdit &edit, PlainTextPane &pane, QObject *parent = nullptr);
    ~ProblemMarks() override;

    // The count of errors and warnings, a button that opens the list.
    QToolButton *countButton() const { return m_count; }
    // Next Problem, Previous Problem and the list, for the Edit menu.
    QList<QAction *> actions() const { return {m_next, m_previous, m_listAction}; }

    // Replaces the marks with problems, at offsets of the pane's current text.
    void show(const Problems &problems);
    // Selects the range of the first problem after the caret, or before it, wrapping round.
    void selectNext();
    void selectPrevious();
    // Opens the list of problems, without a modal box.
    void showList();
    int errors() const { return m_errors; }
    int warnings() const { return m_warnings; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(qsizetype index);
    void fillList();

    SourceEdit &m_edit;
    PlainTextPane &m_pane;
    Problems m_problems;
    QList<TextPlace> m_places;
    QList<QTextCursor> m_cursors; // of m_problems, moving with the text
    quint64 m_shown = 0; // counts the calls of show()
    int m_errors = 0;
    int m_warnings = 0;
    QToolButton *m_count;
    QAction *m_next;
    QAction *m_previous;
    QAction *m_listAction;
    QPointer<QDialog> m_list;
    QTreeWidget *m_tree = nullptr;
};
