#pragma once

#include "about/frmAbout.h"
#include "app/PreviewFile.h"
#include "document/DocumentCommands.h"
#include "history/EditHistory.h"
#include "history/EditMenu.h"
#include "platform/CommonDialog.h"
#include "search/FindDlg.h"
#include "search/FindReplaceDlg.h"

#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class LivePreview;
class PageDrops;
class PlainTextPane;
class PreviewWidget;
class QAction;
class QKeyEvent;
class EditRecorder;
class FontColourCommands;
class SysInfo;

class HistoryControls;
class HistoryList;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class SourceEdit;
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

    PlainTextPane &txtWrite() const { return *m_txtWrite; }
    LivePreview &preview() const { return *m_preview; }
    EditHistory &history() { return m_history; }
    const PreviewFile &previewFile() const { return m_previewFile; }
    PreviewWidget &WebBrowser1() const { return *m_webBrowser; }

    // Menu item arrays, by index; separators are included so the indexes match.
    const QList<QAction *> &mnuFileItem() const { return m_fileItems; }
    const QList<QAction *> &mnuEditItem() const { return m_editItems; }
    const QList<QAction *> &mnuSpecialItem() const { return m_specialItems; }
    const QList<QAction *> &mnuColourItem() const { return m_colourItems; }
    QAction *mnuHelpItem(int index) const { return index == 2 ? m_aboutItem : nullptr; }

    void mnuFileItem_Click(int index);
    void mnuEditItem_Click(int index);
    void mnuSpecialItem_Click(int index);
    void mnuColourItem_Click(int index);
    void mnuHelpItem_Click(int index);

    FindDlg &findDlg() { return m_findDlg; }
    FindReplaceDlg &findReplaceDlg() { return m_findReplaceDlg; }
    EditMenu &editMenu() { return *m_editMenu; }
    DocumentCommands &document() { return *m_document; }
    HistoryControls &historyControls() { return *m_historyControls; }
    EditRecorder &recorder() { return *m_recorder; }
    frmAbout *aboutBox() const { return m_about; }
    // Opens a page handed to the program at start, as File > Open reads it, and shows it in
    // the preview; a page that cannot be read leaves the initial page and says why.
    void openAtStart(const QString &page);
    // The common dialog's settings, shared by every dialog of the window.
    CommonDialog CmDialog;

signals:
    // File > Exit: the window has closed and the program is to stop now.
    void exitProgram();

public:
protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    void Form_Unload();
    void centreOnScreen();
    bool isEditMenuKey(const QKeyEvent &key) const;
    void endProgram();

    Platform &m_platform;
    PreviewFile m_previewFile;
    EditHistory m_history;
    FindDlg m_findDlg;
    FindReplaceDlg m_findReplaceDlg;
    std::unique_ptr<EditMenu> m_editMenu;
    DocumentCommands *m_document = nullptr;
    HistoryControls *m_historyControls = nullptr;
    std::unique_ptr<FontColourCommands> m_fontColour;
    std::unique_ptr<SysInfo> m_sysInfo;
    QPointer<frmAbout> m_about;
    EditRecorder *m_recorder = nullptr;
    PageDrops *m_drops = nullptr;
    bool m_exiting = false;
    qreal m_dpi = 96;

    SourceEdit *m_txtWriteWidget = nullptr;
    PlainTextPane *m_txtWrite = nullptr;
    PreviewWidget *m_webBrowser = nullptr;
    LivePreview *m_preview = nullptr;

public:
    // Controls, named as the window's design names them.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *clear_html = nullptr;
    QPushButton *Insert_HTML = nullptr;
    QLabel *hyperlink = nullptr;
    QPushButton *update = nullptr;
    QLineEdit *Text1 = nullptr;
    QRadioButton *auto_update_on = nullptr;
    QRadioButton *auto_update_off = nullptr;
    QToolButton *cmdUndo = nullptr;
    QToolButton *cmdRedo = nullptr;
    HistoryList *cboUndo = nullptr;
    HistoryList *cboRedo = nullptr;
    QLineEdit *txtUndoLimit = nullptr;

private:
    QList<QAction *> m_fileItems;
    QList<QAction *> m_editItems;
    QList<QAction *> m_specialItems;
    QList<QAction *> m_colourItems;
    QAction *m_aboutItem = nullptr;
};
