/*
 * Drives a search window from a SearchEngine: the window is made on demand and wired to the
 * engine, each activation reloads the engine from the owner's pane and copies its values back into
 * the controls, and a failed Find shows a message box. Two flags track the focus so that coming
 * back from that box does not count as a fresh activation. The commands do nothing once the
 * owner's pane is gone.
 */
#include "search/SearchDialog.h"

#include "platform/MessageBoxes.h"
#include "search/SearchTexts.h"
#include "search/SearchWindow.h"
#include "text/SourcePane.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

SearchDialog::SearchDialog(MessageBoxes &messages) : m_messages(messages)
{
    // Watches every focus move in the program, so a move to any other window cancels a pending
    // skip.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &SearchDialog::onFocusWindowChanged);
}

SearchDialog::~SearchDialog()
{
    // The window deletes itself on close, which empties the guarded pointer, so only an open
    // window is deleted here.
    delete m_window;
}

void SearchDialog::show()
{
    // A closed window has deleted itself, so each opening after a close builds a new one with
    // reset boxes.
    if (!m_window) {
        // A skip left over from an earlier window would swallow this window's first activation.
        m_skipActivation = false;
        m_window = createWindow();
        engine().resetBoxes();
        wireCommonControls();
        connect(m_window, &SearchWindow::activated, this, &SearchDialog::onActivated);
        placeOnShow();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SearchDialog::NoShow()
{
    if (!m_ownerTxtBox)
        return;
    const SearchEngine::Outcome outcome = engine().NoShow(*m_ownerTxtBox);
    // With nothing selected and nothing searched for yet, the window is opened instead.
    if (outcome == SearchEngine::Outcome::ShowDialog) {
        show();
        return;
    }
    syncBoxes();
    report(outcome);
}

void SearchDialog::FindNext()
{
    if (m_ownerTxtBox && !m_ownerTxtBox->text().isEmpty())
        NoShow();
}

void SearchDialog::unload()
{
    if (m_window)
        m_window->close();
}

void SearchDialog::setOwner(QWidget *window, SourcePane *pane)
{
    m_owner = window;
    m_ownerTxtBox = pane;
}

void SearchDialog::ownerClosed()
{
    m_owner = nullptr;
    m_ownerTxtBox = nullptr;
}

void SearchDialog::wireCommonControls()
{
    SearchWindow *w = m_window;
    connect(w->Text1(), &QLineEdit::textEdited, this,
            [this](const QString &text) { engine().searchBoxChanged(text); });
    connect(w->Check1(), &QCheckBox::clicked, this,
            [this](bool on) { engine().wholeWordClicked(on); });
    connect(w->Check2(), &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ownerTxtBox)
            return;
        engine().matchCaseClicked(on, *m_ownerTxtBox);
        syncBoxes();
    });
    connect(w->Command1(), &QPushButton::clicked, this, [this] {
        if (m_ownerTxtBox)
            report(engine().findAction(*m_ownerTxtBox));
    });
}

void SearchDialog::syncBoxes()
{
    if (!m_window)
        return;
    const SearchEngine &e = engine();
    const QSignalBlocker blockText(m_window->Text1());
    // Set only when different, since setText moves the cursor to the end and drops the selection.
    if (m_window->Text1()->text() != e.boxText())
        m_window->Text1()->setText(e.boxText());
    m_window->Check1()->setChecked(e.wholeWordTicked());
    m_window->Check2()->setChecked(e.matchCaseTicked());
}

void SearchDialog::report(SearchEngine::Outcome outcome)
{
    if (outcome != SearchEngine::Outcome::NotFound)
        return;
    const bool wasActive = m_window && m_window->isActiveWindow();
    m_boxShowing = true;
    m_messages.show(SearchTexts::notFound(), AppTexts::appTitle(), MessageBoxes::Buttons::Ok,
                    MessageBoxes::Icon::None);
    m_boxShowing = false;
    // Coming back to the dialog from its own message box is not an activation. A window
    // manager hands the focus back after the box has gone; without one it may never come.
    m_skipActivation = wasActive && m_window && !m_window->isActiveWindow();
}

void SearchDialog::onFocusWindowChanged(QWindow *focus)
{
    if (!focus || m_boxShowing)
        return;
    // Focus going to any window other than this dialog's cancels the skip; the dialog's own return
    // leaves it set for onActivated.
    if (!m_window || focus != m_window->windowHandle())
        m_skipActivation = false;
}

void SearchDialog::onActivated()
{
    if (m_boxShowing)
        return; // the box closing gave the focus straight back
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    if (!m_ownerTxtBox)
        return;
    engine().InitFromOwner(*m_ownerTxtBox);
    syncBoxes();
    m_window->Text1()->setFocus(Qt::ActiveWindowFocusReason);
}
