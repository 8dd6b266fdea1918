#pragma once

#include "search/SearchEngine.h"
#include "search/SearchWindow.h"
#include "text/SourcePane.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class MessageBoxes;
class QWindow;

// What the two search dialogs share: the state that outlives the window, the window made
// afresh at each opening, and the Find action with its "Not found!" message.
class SearchDialog : public QObject
{
    Q_OBJECT
public:
    explicit SearchDialog(MessageBoxes &messages);
    ~SearchDialog() override;

    // Called once by the main window at start-up with itself and its source pane.
    void setOwner(QWidget *window, SourcePane *pane);
    // Shows the window modeless, or brings the open one forward.
    void show();
    void NoShow();
    // Edit > Find Next: searches on without showing, when there is any text to search.
    void FindNext();
    bool isOpen() const { return !m_window.isNull(); }
    SearchWindow *window() const { return m_window; }
    // Closes the window; the state stays.
    void unload();
    // The main window has closed: from now on the dialog's commands do nothing.
    void ownerClosed();

    virtual SearchEngine &engine() = 0;

protected:
    virtual SearchWindow *createWindow() = 0;
    // Puts the engine's box values into the window's controls.
    virtual void syncBoxes();
    virtual void placeOnShow() {}
    void wireCommonControls();
    void report(SearchEngine::Outcome outcome);
    QWidget *owner() const { return m_owner; }
    // Empty once the main window has closed.
    SourcePane *ownerTxtBox() const { return m_ownerTxtBox; }

    MessageBoxes &m_messages;
    QPointer<SearchWindow> m_window;

private:
    void onActivated();

    QPointer<QWidget> m_owner;
    QPointer<SourcePane> m_ownerTxtBox;
    void onFocusWindowChanged(QWindow *focus);
    // Set while this dialog's own message box is up.
    bool m_boxShowing = false;
    // Set when the box has closed and the focus has not yet come back to the dialog: the
    // activation its closing brings is skipped, unless another window of the program takes
    // the focus first.
    bool m_skipActivation = false;
};
