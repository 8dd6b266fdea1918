/*
 * Ties the Undo and Redo buttons and their two drop-down lists to the edit history. Each button
 * runs one Undo or Redo. Each list is refilled from its stack just before it opens, newest record
 * first, and choosing the entry at position k runs k + 1 operations. RefreshHistoryControls sets
 * the enabled states and tool tips from the current stack tops.
 */
#include "history/HistoryControls.h"

#include "history/EditHistory.h"
#include "history/HistoryTexts.h"

#include <QToolButton>

void HistoryList::showPopup()
{
    // The signal goes out before the popup opens, so the connected slot fills the list before the
    // user sees it.
    emit dropDown();
    QComboBox::showPopup();
}

HistoryControls::HistoryControls(EditHistory &history, SourcePane &pane, QToolButton *cmdUndo,
                                 QToolButton *cmdRedo, HistoryList *cboUndo, HistoryList *cboRedo,
                                 QObject *parent)
    : QObject(parent), m_history(history), m_pane(pane), m_cmdUndo(cmdUndo), m_cmdRedo(cmdRedo),
      m_cboUndo(cboUndo), m_cboRedo(cboRedo)
{
    connect(cmdUndo, &QToolButton::clicked, this, [this] { m_history.Undo(m_pane); });
    connect(cmdRedo, &QToolButton::clicked, this, [this] { m_history.Redo(m_pane); });
    connect(cboUndo, &HistoryList::dropDown, this, &HistoryControls::cboUndo_DropDown);
    connect(cboRedo, &HistoryList::dropDown, this, &HistoryControls::cboRedo_DropDown);
    connect(cboUndo, &QComboBox::activated, this, &HistoryControls::cboUndo_Click);
    connect(cboRedo, &QComboBox::activated, this, &HistoryControls::cboRedo_Click);
}

void HistoryControls::RefreshHistoryControls()
{
    // Each button and its list are enabled only while their stack holds a record.
    m_cmdRedo->setEnabled(!m_history.redoStack().isEmpty());
    m_cboRedo->setEnabled(!m_history.redoStack().isEmpty());
    m_cmdUndo->setEnabled(!m_history.undoStack().isEmpty());
    m_cboUndo->setEnabled(!m_history.undoStack().isEmpty());
    // Each tip step is skipped when its stack is empty; the control keeps its last tip.
    if (!m_history.redoStack().isEmpty())
        m_cmdRedo->setToolTip(HistoryTexts::redoTip(
            EditHistory::ModifyTypeName(m_history.redoStack().last()->ModifyType)));
    if (!m_history.undoStack().isEmpty())
        m_cmdUndo->setToolTip(HistoryTexts::undoTip(
            EditHistory::ModifyTypeName(m_history.undoStack().last()->ModifyType)));
    // The lists reuse the buttons' tips rather than building their own.
    m_cboRedo->setToolTip(m_cmdRedo->toolTip());
    m_cboUndo->setToolTip(m_cmdUndo->toolTip());
}

void HistoryControls::cboUndo_DropDown()
{
    m_cboUndo->clear();
    // The walk starts at the top, the last item, and goes down. Entry 0 is therefore the record
    // the next Undo acts on: a stack [A, B, C] lists C, B, A.
    for (qsizetype i = m_history.undoStack().size(); i >= 1; --i)
        m_cboUndo->addItem(HistoryTexts::undoEntry(
            EditHistory::ModifyTypeName(m_history.undoStack()[i - 1]->ModifyType)));
}

void HistoryControls::cboRedo_DropDown()
{
    m_cboRedo->clear();
    for (qsizetype i = m_history.redoStack().size(); i >= 1; --i)
        m_cboRedo->addItem(HistoryTexts::redoEntry(
            EditHistory::ModifyTypeName(m_history.redoStack()[i - 1]->ModifyType)));
}

void HistoryControls::cboUndo_Click()
{
    const int runs = m_cboUndo->currentIndex() + 1; // fixed before the first run
    // Choosing the third entry of the list C, B, A runs Undo three times, and each run moves one
    // record to the redo stack.
    for (int i = 0; i < runs; ++i)
        m_history.Undo(m_pane);
}

void HistoryControls::cboRedo_Click()
{
    // The redo list is ordered the same way, newest first, so choosing entry k redoes that record
    // and every record listed above it.
    const int runs = m_cboRedo->currentIndex() + 1;
    for (int i = 0; i < runs; ++i)
        m_history.Redo(m_pane);
}
