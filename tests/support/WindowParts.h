/*
 * Gives tests typed access to the main window's parts and controls. control looks a child up by
 * object name and throws when none is found, so a renamed control fails the test with a message
 * instead of a null dereference. WindowParts holds a reference to the window, finds single parts
 * by type and named controls by object name, and builds the window's action set from the actions'
 * object names. previewFileIn finds the preview file under a preview root.
 */
#pragma once

#include "about/frmAbout.h"
#include "app/frmMain.h"
#include "document/DocumentCommands.h"
#include "history/EditHistory.h"
#include "history/EditRecorder.h"
#include "history/HistoryControls.h"
#include "platform/PreviewWidget.h"
#include "preview/LivePreview.h"
#include "search/FindDlg.h"
#include "search/FindReplaceDlg.h"
#include "text/Page.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

// The control of a window that carries the object name name; throws when there is none.
template <class T> T *control(const QObject *window, const char *name)
{
    // A null window counts as not found and throws like a missing child; findChild searches all
    // descendants by default.
    T *found = window ? window->findChild<T *>(QLatin1StringView(name)) : nullptr;
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

// The main window's parts and controls as a test reaches them: found by type, or by the
// object name the window gives them (a control's design name, an action's field name).
class WindowParts
{
public:
    // Keeps only a reference, so the window must outlive this object.
    explicit WindowParts(const frmMain &window) : m_window(window) {}

    PlainTextPane &txtWrite() const { return one<PlainTextPane>(); }
    LivePreview &preview() const { return one<LivePreview>(); }
    Page &page() const { return one<Page>(); }
    EditHistory &history() const { return one<EditHistory>(); }
    DocumentCommands &document() const { return one<DocumentCommands>(); }
    HistoryControls &historyControls() const { return one<HistoryControls>(); }
    EditRecorder &recorder() const { return one<EditRecorder>(); }
    FindDlg &findDlg() const { return one<FindDlg>(); }
    FindReplaceDlg &findReplaceDlg() const { return one<FindReplaceDlg>(); }
    PreviewWidget &WebBrowser1() const { return named<PreviewWidget>("WebBrowser1"); }

    QPushButton *clear_html() const { return &named<QPushButton>("clear_html"); }
    QPushButton *Insert_HTML() const { return &named<QPushButton>("Insert_HTML"); }
    QPushButton *update() const { return &named<QPushButton>("update"); }
    QRadioButton *auto_update_on() const { return &named<QRadioButton>("auto_update_on"); }
    QRadioButton *auto_update_off() const { return &named<QRadioButton>("auto_update_off"); }
    QToolButton *cmdUndo() const { return &named<QToolButton>("cmdUndo"); }
    QToolButton *cmdRedo() const { return &named<QToolButton>("cmdRedo"); }
    HistoryList *cboUndo() const { return &named<HistoryList>("cboUndo"); }
    HistoryList *cboRedo() const { return &named<HistoryList>("cboRedo"); }
    QLineEdit *txtUndoLimit() const { return &named<QLineEdit>("txtUndoLimit"); }

    frmMain::Actions actions() const
    {
        // Each action is looked up by object name, so a missing one throws; the braces fill
        // frmMain::Actions by position, so this order must match its fields.
        const auto action = [this](const char *name) { return &named<QAction>(name); };
        return {action("newPage"),       action("open"),         action("save"),
                action("saveAs"),        action("print"),        action("exit"),
                action("undo"),          action("redo"),         action("cut"),
                action("copy"),          action("paste"),        action("find"),
                action("findNext"),      action("replace"),      action("selectAll"),
                action("toggleComment"), action("indent"),       action("outdent"),
                action("moveLineUp"),    action("moveLineDown"), action("duplicateLine"),
                action("wrapInTag"),     action("expandSelection"), action("shrinkSelection"),
                action("goToLine"),      action("font"),            action("foreground"),
                action("background"),    action("typingHelp"),      action("about")};
    }

    // The About box the window has open, if any: a window of its own.
    static frmAbout *aboutBox()
    {
        // Scans top-level widgets rather than the main window's children and returns the first
        // frmAbout found.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *about = qobject_cast<frmAbout *>(window))
                return about;
        }
        return nullptr;
    }

private:
    template <class T> T &one() const
    {
        // Counts every descendant of type T, so none or more than one throws: a second LivePreview
        // anywhere under the window makes preview() fail rather than pick one.
        const QList<T *> found = m_window.findChildren<T *>();
        if (found.size() != 1)
            throw std::logic_error("the window has no single part of the type asked for");
        return *found.constFirst();
    }
    template <class T> T &named(const char *name) const { return *control<T>(&m_window, name); }

    const frmMain &m_window;
};

// Builds a fresh finder on each call, so every lookup searches the window again.
inline WindowParts parts(const frmMain &window)
{
    return WindowParts(window);
}

// The preview file of the one editor that keeps its preview folder in root.
inline QString previewFileIn(const QString &root)
{
    // Only subfolders count, and exactly one must exist: with folders "a" and "b" under root this
    // throws, and with only "x" it returns root/x/temp.html.
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.size() != 1)
        throw std::logic_error("the preview root holds no single editor's folder");
    return root + u'/' + folders.constFirst() + QStringLiteral("/temp.html");
}
