#pragma once

#include "about/frmAbout.h"
#include "platform/CommonDialog.h"
#include "preview/PreviewFile.h"
#include "search/FindDlg.h"
#include "search/FindReplaceDlg.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class ClipboardCommands;
class DiskWatcher;
class DocumentCommands;
class EditHistory;
class EditRecorder;
class FontColourCommands;
class HistoryControls;
class HistoryList;
class LivePreview;
class MarkupCommands;
class TypingHelper;
class Page;
class PageDrops;
class PlainTextPane;
class PreviewWidget;
class ProblemChecker;
class ProblemMarks;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class RecoveryKeeper;
class SourceEdit;
class SysInfo;
struct Platform;

// The main window: owns the controls and the window-level state, and wires the commands.
// Its parts and controls carry object names (the controls their design names) by which a
// test finds them.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(Platform &platform, const QString &previewFolder = QString(),
                     QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's default interface font; the source pane starts with it too.
    static QFont interfaceFont();

    // The menu commands, one action each, in menu order; each action's object name is its
    // field's name.
    struct Actions
    {
        // File
        QAction *newPage = nullptr;
        QAction *open = nullptr;
        QAction *save = nullptr;
        QAction *saveAs = nullptr;
        QAction *print = nullptr;
        QAction *exit = nullptr;
        // Edit
        QAction *undo = nullptr;
        QAction *redo = nullptr;
        QAction *cut = nullptr;
        QAction *copy = nullptr;
        QAction *paste = nullptr;
        QAction *find = nullptr;
        QAction *findNext = nullptr;
        QAction *replace = nullptr;
        QAction *selectAll = nullptr;
        QAction *toggleComment = nullptr;
        QAction *indent = nullptr;
        QAction *outdent = nullptr;
        QAction *moveLineUp = nullptr;
        QAction *moveLineDown = nullptr;
        QAction *duplicateLine = nullptr;
        QAction *wrapInTag = nullptr;
        QAction *expandSelection = nullptr;
        QAction *shrinkSelection = nullptr;
        QAction *goToLine = nullptr;
        // Special, and its Colour submenu
        QAction *font = nullptr;
        QAction *foreground = nullptr;
        QAction *background = nullptr;
        QAction *typingHelp = nullptr;
        // Help
        QAction *about = nullptr;
    };
    // Opens a page handed to the program at start, as File > Open reads it, and shows it in
    // the preview; a page that cannot be read leaves the initial page and says why.
    void openAtStart(const QString &page);
    // Offers back, one after the other, the unsaved changes that editors which ended
    // without saving left; for once the window is shown.
    void offerRecovery();

signals:
    // File > Exit: the window has closed and the program is to stop now.
    void exitProgram();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void createCommands();
    void createActions();
    void createMenus();
    void showAbout();
    void Form_Load();
    void Form_Unload();
    void centreOnScreen();
    void endProgram();
    void showDiskChange();

    Platform &m_platform;
    // The common dialog's settings, shared by every dialog of the window.
    CommonDialog m_cmDialog;
    PreviewFile m_previewFile;
    Page *m_page = nullptr;
    EditHistory *m_history = nullptr;
    FindDlg m_findDlg;
    FindReplaceDlg m_findReplaceDlg;
    ClipboardCommands *m_clipboardCommands = nullptr;
    MarkupCommands *m_markup = nullptr;
    TypingHelper *m_typingHelper = nullptr;
    DocumentCommands *m_document = nullptr;
    HistoryControls *m_historyControls = nullptr;
    FontColourCommands *m_fontColour = nullptr;
    std::unique_ptr<SysInfo> m_sysInfo;
    QPointer<frmAbout> m_about;
    EditRecorder *m_recorder = nullptr;
    PageDrops *m_drops = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
    DiskWatcher *m_diskWatcher = nullptr;
    ProblemChecker *m_problemChecker = nullptr;
    ProblemMarks *m_problems = nullptr;
    int m_diskChange = 0; // the last DiskStamps::Change seen
    QString m_recoveryNotice;
    bool m_exiting = false;
    qreal m_dpi = 96;

    SourceEdit *m_txtWriteWidget = nullptr;
    PlainTextPane *m_txtWrite = nullptr;
    PreviewWidget *m_webBrowser = nullptr;
    QTimer m_caretOutline; // the caret's element in the preview, once the caret rests
    LivePreview *m_preview = nullptr;

    QPushButton *m_clearHtml = nullptr;
    QPushButton *m_insertHtml = nullptr;
    QPushButton *m_update = nullptr;
    QRadioButton *m_autoUpdateOn = nullptr;
    QRadioButton *m_autoUpdateOff = nullptr;
    QToolButton *m_cmdUndo = nullptr;
    QToolButton *m_cmdRedo = nullptr;
    HistoryList *m_cboUndo = nullptr;
    HistoryList *m_cboRedo = nullptr;
    QLineEdit *m_txtUndoLimit = nullptr;

    Actions m_actions;
};
