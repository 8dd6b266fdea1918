#pragma once

#include "about/frmAbout.h"
#include "document/DocumentCommands.h"
#include "history/EditHistory.h"
#include "platform/CommonDialog.h"
#include "preview/PreviewFile.h"
#include "search/FindDlg.h"
#include "search/FindReplaceDlg.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class DiskWatcher;
class ClipboardCommands;
class RecoveryKeeper;
class EditRecorder;
class FontColourCommands;
class HistoryControls;
class HistoryList;
class LivePreview;
class PageDrops;
class PlainTextPane;
class PreviewWidget;
class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class SourceEdit;
class SysInfo;
struct Platform;

// The main window: owns the controls and the window-level state, and wires the commands.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(Platform &platform, const QString &previewFolder = QString(),
                     QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's default interface font; the source pane starts with it too.
    static QFont interfaceFont();

    // The menu commands, one action each, in menu order.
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
        // Special, and its Colour submenu
        QAction *font = nullptr;
        QAction *foreground = nullptr;
        QAction *background = nullptr;
        // Help
        QAction *about = nullptr;
    };
    const Actions &actions() const { return m_actions; }

    // Opens a page handed to the program at start, as File > Open reads it, and shows it in
    // the preview; a page that cannot be read leaves the initial page and says why.
    void openAtStart(const QString &page);
    // Offers back, one after the other, the unsaved changes that editors which ended
    // without saving left; for once the window is shown.
    void offerRecovery();
    // The common dialog's settings, shared by every dialog of the window.
    CommonDialog CmDialog;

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
    bool isEditMenuKey(const QKeyEvent &key) const;
    void endProgram();
    void showDiskChange();

    Platform &m_platform;
    PreviewFile m_previewFile;
    EditHistory m_history;
    FindDlg m_findDlg;
    FindReplaceDlg m_findReplaceDlg;
    ClipboardCommands *m_clipboardCommands = nullptr;
    DocumentCommands *m_document = nullptr;
    HistoryControls *m_historyControls = nullptr;
    FontColourCommands *m_fontColour = nullptr;
    std::unique_ptr<SysInfo> m_sysInfo;
    QPointer<frmAbout> m_about;
    EditRecorder *m_recorder = nullptr;
    PageDrops *m_drops = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
    DiskWatcher *m_diskWatcher = nullptr;
    int m_diskChange = 0; // the last DiskStamps::Change seen
    QString m_recoveryNotice;
    bool m_longLines = false; // the pane shows a long line in pieces
    bool m_exiting = false;
    qreal m_dpi = 96;

    SourceEdit *m_txtWriteWidget = nullptr;
    PlainTextPane *m_txtWrite = nullptr;
    PreviewWidget *m_webBrowser = nullptr;
    LivePreview *m_preview = nullptr;

    Actions m_actions;
    QMenu *m_editMenu = nullptr;

public:
    // For tests: the window's parts, and its controls named as the window's design names them.
    PlainTextPane &txtWrite() const { return *m_txtWrite; }
    LivePreview &preview() const { return *m_preview; }
    EditHistory &history() { return m_history; }
    const PreviewFile &previewFile() const { return m_previewFile; }
    PreviewWidget &WebBrowser1() const { return *m_webBrowser; }
    FindDlg &findDlg() { return m_findDlg; }
    FindReplaceDlg &findReplaceDlg() { return m_findReplaceDlg; }
    DocumentCommands &document() { return *m_document; }
    HistoryControls &historyControls() { return *m_historyControls; }
    EditRecorder &recorder() { return *m_recorder; }
    frmAbout *aboutBox() const { return m_about; }

    QPushButton *clear_html = nullptr;
    QPushButton *Insert_HTML = nullptr;
    QPushButton *update = nullptr;
    QRadioButton *auto_update_on = nullptr;
    QRadioButton *auto_update_off = nullptr;
    QToolButton *cmdUndo = nullptr;
    QToolButton *cmdRedo = nullptr;
    HistoryList *cboUndo = nullptr;
    HistoryList *cboRedo = nullptr;
    QLineEdit *txtUndoLimit = nullptr;
};
