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
    w->Command1 = new QPushButton(SearchTexts::find(), w);
    w->Command2 = new QPushButton(SearchTexts::replace(), w);
    w->Text1 = w->addTextBox();
    w->Text2 = w->addTextBox();
    w->Check1 = new QCheckBox(SearchTexts::wholeWordOnly(), w);
    w->Check2 = new QCheckBox(SearchTexts::matchCase(), w);
    w->Command1->setDefault(true); // Enter in either box runs Find
    w->Command2->setAutoDefault(false);
    w->place(w->Command1, 3000, 120, 855, 375);
    w->place(w->Command2, 3000, 600, 855, 375);
    w->place(w->Text1, 120, 120, 2775, 375);
    w->place(w->Text2, 120, 600, 2775, 375);
    w->place(w->Check1, 120, 1080, 1695, 255);
    w->place(w->Check2, 1920, 1080, 1575, 255);
    const QList<QWidget *> order = {w->Command1, w->Command2, w->Text1,
                                    w->Text2,    w->Check1,   w->Check2};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(w->Text2, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_engine.replaceBoxChanged(text); });
    connect(w->Command2, &QPushButton::clicked, this, [this] {
        SourcePane *pane = ownerTxtBox();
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
    const QSignalBlocker block(m_window->Text2);
    if (m_window->Text2->text() != m_engine.replaceBoxText())
        m_window->Text2->setText(m_engine.replaceBoxText());
}

void FindReplaceDlg::placeOnShow()
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    m_window->move(frame.topLeft());
}
