/*
 * Builds the Find dialog's window as a top-level window with no parent, holding a search box, a
 * Find button and the match-case and whole-word boxes, all placed and linked into a tab order
 * before setControls() hands them over.
 */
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
    SearchWindow::Controls c;
    c.Text1 = w->addTextBox();
    c.Command1 = new QPushButton(SearchTexts::find(), w);
    c.Command1->setAutoDefault(false); // Enter in the search box starts no search
    c.Check2 = new QCheckBox(SearchTexts::matchCase(), w);
    c.Check1 = new QCheckBox(SearchTexts::matchWholeWordOnly(), w);
    w->place(c.Text1, 240, 240, 1815, 375);
    w->place(c.Command1, 2280, 240, 1815, 375);
    w->place(c.Check2, 2520, 720, 1215, 375);
    w->place(c.Check1, 240, 720, 2055, 375);
    // Tab runs box, Find, match case, then whole word, though whole word sits left of match case.
    QWidget::setTabOrder(c.Text1, c.Command1);
    QWidget::setTabOrder(c.Command1, c.Check2);
    QWidget::setTabOrder(c.Check2, c.Check1);
    w->setControls(c);
    return w;
}
