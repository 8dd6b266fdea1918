#pragma once

#include "search/SearchDialog.h"

// The Find dialog: a window of its own, listed in the taskbar.
class FindDlg : public SearchDialog
{
    Q_OBJECT
public:
    using SearchDialog::SearchDialog;

    SearchEngine &engine() override { return m_engine; }

protected:
    SearchWindow *createWindow() override;

private:
    SearchEngine m_engine;
};
