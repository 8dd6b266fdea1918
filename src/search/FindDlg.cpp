#include "search/FindDlg.h"

#include "search/SearchTexts.h"
#include "search/SearchWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

SearchWindow *FindDlg::createWindow()
{
    auto *w = new SearchWindow();
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    w->setWindowTitle(SearchTexts::findCaption());
    w->setSystemPlaced(true);
    w->setClientSize(4350, 1350);
    w->Text1 = w->addTextBox();
    w->Command1 = new QPushButton(SearchTexts::find(), w);
    w->Command1->setAutoDefault(false); // Enter in the search box starts no search
    w->Check2 = new QCheckBox(SearchTexts::matchCase(), w);
    w->Check1 = new QCheckBox(SearchTexts::matchWholeWordOnly(), w);
    w->place(w->Text1, 240, 240, 1815, 375);
    w->place(w->Command1, 2280, 240, 1815, 375);
    w->place(w->Check2, 2520, 720, 1215, 375);
    w->place(w->Check1, 240, 720, 2055, 375);
    QWidget::setTabOrder(w->Text1, w->Command1);
    QWidget::setTabOrder(w->Command1, w->Check2);
    QWidget::setTabOrder(w->Check2, w->Check1);
    return w;
}
