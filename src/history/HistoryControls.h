#pragma once

#include <QComboBox>

class EditHistory;
class QToolButton;
class SourcePane;

// A drop-down list that says when it is about to open.
class HistoryList : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void dropDown();
};

// The window's history controls: the Undo and Redo buttons with tool tips naming the
// edit they would act on, and a list for each stack that undoes or redoes several at once.
class HistoryControls : public QObject
{
    Q_OBJECT
public:
    HistoryControls(EditHistory &history, SourcePane &pane, QToolButton *cmdUndo,
                    QToolButton *cmdRedo, HistoryList *cboUndo, HistoryList *cboRedo,
                    QObject *parent = nullptr);

    void RefreshHistoryControls();
    void cboUndo_DropDown();
    void cboRedo_DropDown();
    // An entry was chosen: Undo (or Redo) k + 1 times for the entry at position k.
    void cboUndo_Click();
    void cboRedo_Click();

private:
    EditHistory &m_history;
    SourcePane &m_pane;
    QToolButton *m_cmdUndo;
    QToolButton *m_cmdRedo;
    HistoryList *m_cboUndo;
    HistoryList *m_cboRedo;
};
