#pragma once

#include "search/ReplaceEngine.h"
#include "search/SearchDialog.h"

// The Find & Replace dialog: owned by the main window, kept out of the taskbar and
// centred on the screen when shown.
class FindReplaceDlg : public SearchDialog
{
    Q_OBJECT
public:
    using SearchDialog::SearchDialog;

    SearchEngine &engine() override { return m_engine; }
    ReplaceEngine &replaceEngine() { return m_engine; }

protected:
    SearchWindow *createWindow() override;
    void syncBoxes() override;
    void placeOnShow() override;

private:
    ReplaceEngine m_engine;
};
