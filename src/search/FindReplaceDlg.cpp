/*
 * Builds the Find and Replace window as a dialog of its owner, mirrors the replace box to and from
 * the search engine, and centres the window on its screen. Typing in the replace box goes to the
 * engine. The Replace button runs the engine on the owner's text pane and then refreshes both
 * boxes from it.
 */
#include "search/FindReplaceDlg.h"

#include "search/SearchTexts.h"
#include "search/SearchWindow.h"
#include "text/SourcePane.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

SearchWindow *FindReplaceDlg::createWindow()
{
    auto *w = new SearchWindow(owner());
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
    w->setWindowTitle(SearchTexts::findReplaceCaption());
    w->setClientSize(4110, 1620);
    SearchWindow::Controls c;
    c.Command1 = new QPushButton(SearchTexts::find(), w);
    c.Command2 = new QPushButton(SearchTexts::replace(), w);
    c.Text1 = w->addTextBox();
    c.Text2 = w->addTextBox();
    c.Check1 = new QCheckBox(SearchTexts::wholeWordOnly(), w);
    c.Check2 = new QCheckBox(SearchTexts::matchCase(), w);
    c.Command1->setDefault(true); // Enter in either box runs Find
    c.Command2->setAutoDefault(false);
    w->place(c.Command1, 3000, 120, 855, 375);
    w->place(c.Command2, 3000, 600, 855, 375);
    w->place(c.Text1, 120, 120, 2775, 375);
    w->place(c.Text2, 120, 600, 2775, 375);
    w->place(c.Check1, 120, 1080, 1695, 255);
    w->place(c.Check2, 1920, 1080, 1575, 255);
    const QList<QWidget *> order = {c.Command1, c.Command2, c.Text1, c.Text2, c.Check1, c.Check2};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    w->setControls(c);

    // textEdited fires only for the user's typing, so the text syncBoxes() sets does not come back
    // to the engine.
    connect(w->Text2(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_engine.replaceBoxChanged(text); });
    connect(w->Command2(), &QPushButton::clicked, this, [this] {
        SourcePane *pane = ownerTxtBox();
        // With no owner text pane the click does nothing.
        if (!pane)
            return;
        const SearchEngine::Outcome outcome = m_engine.replaceAction(*pane);
        syncBoxes();
        report(outcome);
    });
    return w;
}

void FindReplaceDlg::syncBoxes()
{
    SearchDialog::syncBoxes();
    if (!m_window)
        return;
    const QSignalBlocker block(m_window->Text2());
    // Set only when it differs, since setText() moves the cursor to the end of the box.
    if (m_window->Text2()->text() != m_engine.replaceBoxText())
        m_window->Text2()->setText(m_engine.replaceBoxText());
}

void FindReplaceDlg::placeOnShow()
{
    const QScreen *screen = m_window->screen();
    // With no screen the window keeps its place.
    if (!screen)
        return;
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    m_window->move(frame.topLeft());
}
