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

    // Set once by the main window at start-up; emptied when the main window closes, after
    // which the dialog's commands do nothing.
    QPointer<QWidget> Owner;
    QPointer<SourcePane> OwnerTxtBox;

    // Shows the window modeless, or brings the open one forward.
    void show();
    void NoShow();
    // Edit > Find Next: searches on without showing, when there is any text to search.
    void FindNext();
    bool isOpen() const { return !m_window.isNull(); }
    SearchWindow *window() const { return m_window; }
    // Closes the window; the state stays.
    void unload();
    void ownerClosed();

    virtual SearchEngine &engine() = 0;

protected:
    virtual SearchWindow *createWindow() = 0;
    // Puts the engine's box values into the window's controls.
    virtual void syncBoxes();
    virtual void placeOnShow() {}
    void wireCommonControls();
    void report(SearchEngine::Outcome outcome);

    MessageBoxes &m_messages;
    QPointer<SearchWindow> m_window;

private:
    void onActivated();
    void onFocusWindowChanged(QWindow *focus);
    // Set while this dialog's own message box is up.
    bool m_boxShowing = false;
    // Set when the box has closed and the focus has not yet come back to the dialog: the
    // activation its closing brings is skipped, unless another window of the program takes
    // the focus first.
    bool m_skipActivation = false;
};
