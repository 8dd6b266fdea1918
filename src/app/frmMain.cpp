#include "app/frmMain.h"

#include "about/SysInfo.h"
#include "about/frmAbout.h"
#include "app/AppIcon.h"
#include "app/AppTexts.h"
#include "app/Centring.h"
#include "app/FontColourCommands.h"
#include "app/InitialPage.h"
#include "app/PageDrops.h"
#include "app/LivePreview.h"
#include "app/PlainTextPane.h"
#include "app/ProportionalLayout.h"
#include "app/StartupSettings.h"
#include "app/Twips.h"
#include "app/modDeclares.h"
#include "history/EditRecorder.h"
#include "history/HistoryControls.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"
#include "platform/PreviewWidget.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {

// Design sizes in twips.
constexpr QSize kClientTwips(10545, 7395);
constexpr QSize kOuterTwips(10665, 8205);

struct MenuEntry
{
    const char *caption; // "-" is a separator
    QKeySequence shortcut;
};

} // namespace

QFont frmMain::interfaceFont()
{
    // The window is designed around an 8.25 point "MS Sans Serif"; on Linux the metric
    // twins of Arial stand in for it, and the desktop's sans-serif font after them.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                                    QStringLiteral("DejaVu Sans")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

frmMain::frmMain(Platform &platform, const QString &previewFolder, QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_previewFile(previewFolder),
      m_findDlg(platform.messages), m_findReplaceDlg(platform.messages)
{
    if (const QScreen *s = screen())
        m_dpi = s->logicalDotsPerInch();
    setWindowTitle(AppTexts::appTitle());
    setFont(interfaceFont());
    setWindowIcon(AppIcon::icon());
    buildControls();
    buildMenus();
    m_preview = new LivePreview(*m_txtWrite, m_previewFile, *m_webBrowser, this);
    connect(m_preview, &LivePreview::refreshed, &m_history, &EditHistory::previewRefreshed);
    m_preview->pageFile = [this] { return CmDialog.FileName; };
    connect(m_webBrowser, &PreviewWidget::externalLinkClicked, this,
            [this](const QUrl &url) {
                if (!m_platform.launcher.openUrl(url))
                    m_platform.messages.show(AppTexts::couldNotOpenLink(url.toDisplayString()),
                                             AppTexts::appTitle(), MessageBoxes::Buttons::Ok,
                                             MessageBoxes::Icon::Warning);
            });
    m_document = new DocumentCommands(*m_txtWrite, CmDialog, platform.dialogs, platform.messages,
                                      platform.printer, this);
    connect(m_document, &DocumentCommands::codePageChanged, this, [this](CodePage codePage) {
        m_preview->setEncoding(
            [codePage](const QString &text) { return CodePages::encode(text, codePage); },
            CodePages::label(codePage));
    });
    connect(m_document, &DocumentCommands::exitRequested, this, &frmMain::endProgram);
    connect(clear_html, &QPushButton::clicked, m_document, &DocumentCommands::clear_html_Click);
    connect(Insert_HTML, &QPushButton::clicked, m_document, &DocumentCommands::Insert_HTML_Click);
    m_editMenu = std::make_unique<EditMenu>(*m_txtWrite, platform.clipboard, platform.messages);
    m_fontColour =
        std::make_unique<FontColourCommands>(CmDialog, platform.dialogs, *m_txtWriteWidget);
    m_sysInfo = std::make_unique<SysInfo>(platform.registry, platform.launcher, platform.messages);
    m_recorder = new EditRecorder(*m_txtWrite, m_history, this);
    // Undoing a whole-page command restores which file the page is, with its text.
    connect(m_document, &DocumentCommands::pageReplacing, m_recorder,
            &EditRecorder::setNextIdentity);
    connect(&m_history, &EditHistory::identityRestoring, m_document,
            &DocumentCommands::restoreIdentity);
    m_historyControls =
        new HistoryControls(m_history, *m_txtWrite, cmdUndo, cmdRedo, cboUndo, cboRedo, this);
    connect(&m_history, &EditHistory::recordMoved, m_historyControls,
            &HistoryControls::RefreshHistoryControls);
    connect(&m_history, &EditHistory::replacing, this, [this](bool started) {
        m_txtWriteWidget->setUpdatesEnabled(!started);
    });
    m_editMenu->undo = [this] { m_history.Undo(*m_txtWrite); };
    m_editMenu->redo = [this] { m_history.Redo(*m_txtWrite); };
    m_editMenu->showFind = [this] { m_findDlg.show(); };
    m_editMenu->showReplace = [this] { m_findReplaceDlg.show(); };
    m_editMenu->findNext = [this] { m_findReplaceDlg.NoShow(); };
    m_drops = new PageDrops(
        *this, *m_txtWriteWidget, [this](const QString &path) { m_document->OpenPath(path, true); },
        [this](const QString &text) { m_editMenu->PasteText(text); }, this);
    connect(update, &QPushButton::clicked, m_preview, &LivePreview::update_Click);
    connect(auto_update_on, &QRadioButton::clicked, m_preview, &LivePreview::auto_update_on_Click);
    connect(auto_update_off, &QRadioButton::clicked, m_preview,
            &LivePreview::auto_update_off_Click);

    // The Edit menu's keys reach its commands from every control of the window: a text box
    // or the preview would otherwise claim Ctrl+A, Ctrl+C and the like for itself.
    qApp->installEventFilter(this);

    const QSize client = Twips::toPixels(kClientTwips, m_dpi);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    Form_Load();
}

frmMain::~frmMain()
{
    delete m_about; // it uses m_sysInfo
}

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    auto *layout = new ProportionalLayout(Twips::toPixels(kClientTwips, m_dpi), central);
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        layout->addWidget(w, Twips::toPixels(QRect(left, top, width, height), m_dpi));
    };

    Label1 = new QLabel(AppTexts::sourceCode(), central);
    clear_html = new QPushButton(AppTexts::clearHtml(), central);
    Insert_HTML = new QPushButton(AppTexts::insertHtmlTags(), central);
    hyperlink = new QLabel(central);
    hyperlink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(AppTexts::productUrl()));
    hyperlink->setTextFormat(Qt::RichText);
    hyperlink->setOpenExternalLinks(true);
    hyperlink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    hyperlink->setToolTip(AppTexts::productUrl());

    m_txtWriteWidget = new SourceEdit(central);
    m_txtWriteWidget->setObjectName(QStringLiteral("txtWrite"));
    m_txtWrite = new PlainTextPane(*m_txtWriteWidget);
    m_txtWrite->setText(initialPage());

    Label2 = new QLabel(AppTexts::htmlPreview(), central);
    update = new QPushButton(AppTexts::update(), central);
    Text1 = new QLineEdit(AppTexts::autoUpdate(), central);
    Text1->setFrame(false);
    Text1->setTextMargins(0, 0, 0, 0);
    Text1->setCursorPosition(0);
    {
        QPalette pal = Text1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Text1->setPalette(pal);
    }
    auto_update_on = new QRadioButton(AppTexts::on(), central);
    auto_update_off = new QRadioButton(AppTexts::off(), central);
    auto *autoGroup = new QButtonGroup(this);
    autoGroup->addButton(auto_update_on);
    autoGroup->addButton(auto_update_off);
    auto_update_off->setChecked(true);
    m_webBrowser = m_platform.makePreview(central);
    m_webBrowser->setObjectName(QStringLiteral("WebBrowser1"));

    cmdUndo = new QToolButton(central);
    cmdUndo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdUndo->setToolTip(AppTexts::undo());
    cmdRedo = new QToolButton(central);
    cmdRedo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    cmdRedo->setToolTip(AppTexts::redo());
    cboUndo = new HistoryList(central);
    cboRedo = new HistoryList(central);
    for (QComboBox *list : {cboUndo, cboRedo})
        list->setCursor(Qt::ArrowCursor);
    txtUndoLimit = new QLineEdit(QStringLiteral("10"), central);
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{cmdUndo, cmdRedo, cboUndo, cboRedo, txtUndoLimit})
        hidden->setVisible(false);

    place(Label1, 120, 240, 1095, 255);
    place(clear_html, 3800, 140, 1095, 305);
    place(Insert_HTML, 5000, 140, 1455, 305);
    place(hyperlink, 7660, 105, 2685, 225);
    place(m_txtWriteWidget, 120, 480, 10335, 3135);
    place(Label2, 120, 3720, 1215, 255);
    place(update, 4200, 3680, 1350, 255);
    place(Text1, 7700, 3695, 1000, 195);
    place(auto_update_on, 8800, 3640, 615, 305);
    place(auto_update_off, 9500, 3640, 615, 305);
    place(m_webBrowser, 120, 3960, 10335, 3375);
    place(cmdUndo, 4230, 150, 330, 255);
    place(cmdRedo, 4815, 150, 330, 255);
    place(cboUndo, 4200, 120, 630, 315);
    place(cboRedo, 4785, 120, 630, 315);
    place(txtUndoLimit, 5480, 120, 750, 285);

    // Tab order by the design's tab index (labels take no focus).
    const QList<QWidget *> tabOrder = {
        m_webBrowser, cmdRedo, cboRedo,   cmdUndo,    cboUndo,     txtUndoLimit,   m_txtWriteWidget,
        update,       Text1,   hyperlink, clear_html, Insert_HTML, auto_update_on, auto_update_off};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    m_webBrowser->setFocus(Qt::OtherFocusReason);

    setCentralWidget(central);
}

void frmMain::buildMenus()
{
    auto build = [this](QMenu *menu, std::initializer_list<MenuEntry> entries,
                        void (frmMain::*handler)(int)) {
        QList<QAction *> items;
        int index = 0;
        for (const MenuEntry &entry : entries) {
            QAction *action = nullptr;
            if (qstrcmp(entry.caption, "-") == 0) {
                action = menu->addSeparator();
            } else {
                action = menu->addAction(AppTexts::tr(entry.caption));
                action->setShortcut(entry.shortcut);
                connect(action, &QAction::triggered, this,
                        [this, handler, index] { (this->*handler)(index); });
            }
            items.append(action);
            ++index;
        }
        return items;
    };
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | key); };

    m_fileItems = build(menuBar()->addMenu(AppTexts::tr("&File")),
                        {{"&New", ctrl(Qt::Key_N)},
                         {"&Open", ctrl(Qt::Key_O)},
                         {"&Save", ctrl(Qt::Key_S)},
                         {"Save &As", {}},
                         {"-", {}},
                         {"P&rint", ctrl(Qt::Key_P)},
                         {"-", {}},
                         {"E&xit", {}}},
                        &frmMain::mnuFileItem_Click);
    m_editItems = build(menuBar()->addMenu(AppTexts::tr("&Edit")),
                        {{"U&ndo", ctrl(Qt::Key_Z)},
                         {"R&edo", ctrl(Qt::Key_Y)},
                         {"-", {}},
                         {"C&ut", ctrl(Qt::Key_X)},
                         {"C&opy", ctrl(Qt::Key_C)},
                         {"P&aste", ctrl(Qt::Key_V)},
                         {"-", {}},
                         {"Find", ctrl(Qt::Key_F)},
                         {"Find Next", QKeySequence(Qt::Key_F3)},
                         {"Replace", ctrl(Qt::Key_H)},
                         {"-", {}},
                         {"Select All", ctrl(Qt::Key_A)}},
                        &frmMain::mnuEditItem_Click);
    // The pane's other editing keys (Shift+Insert and the like) run the same commands.
    const std::pair<int, QKeySequence::StandardKey> alternates[] = {
        {3, QKeySequence::Cut}, {4, QKeySequence::Copy}, {5, QKeySequence::Paste}};
    for (const auto &[index, key] : alternates) {
        QList<QKeySequence> keys = {m_editItems[index]->shortcut()};
        for (const QKeySequence &seq : QKeySequence::keyBindings(key)) {
            if (!keys.contains(seq))
                keys.append(seq);
        }
        m_editItems[index]->setShortcuts(keys);
    }

    QMenu *special = menuBar()->addMenu(AppTexts::tr("&Special"));
    m_specialItems = build(special, {{"&Font", {}}}, &frmMain::mnuSpecialItem_Click);
    QMenu *colour = special->addMenu(AppTexts::tr("&Colour"));
    m_specialItems.append(colour->menuAction());
    m_colourItems =
        build(colour, {{"&Foreground", {}}, {"&Background", {}}}, &frmMain::mnuColourItem_Click);

    QMenu *help = menuBar()->addMenu(AppTexts::tr("H&elp"));
    m_aboutItem = help->addAction(AppTexts::tr("&About"));
    connect(m_aboutItem, &QAction::triggered, this, [this] { mnuHelpItem_Click(2); });

    // The source pane's context menu offers the window's edit commands.
    m_txtWriteWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (int index : {0, 1, 2, 3, 4, 5, 10, 11})
        m_txtWriteWidget->addAction(m_editItems[index]);
}

void frmMain::Form_Load()
{
    m_findReplaceDlg.Owner = this;
    m_findReplaceDlg.OwnerTxtBox = m_txtWrite;
    m_findDlg.Owner = this;
    m_findDlg.OwnerTxtBox = m_txtWrite;
    centreOnScreen();
    m_preview->bAutoUpdate = false;
    m_preview->RefreshPreview();
    // The view has its first page before the window shows: a view that starts its first
    // load in a window already on screen makes the window system window be made anew.
    m_preview->finishWriting();
    QDir::setCurrent(QDir::homePath());
    modDeclares::SetDroppedWidth(*cboUndo, 110);
    modDeclares::SetDroppedWidth(*cboRedo, 110);
    txtUndoLimit->setText(StartupSettings::readUndoCountText(m_platform.settings));
    m_history.setUndoLimit(StartupSettings::undoLimitFromText(txtUndoLimit->text()));
}

void frmMain::openAtStart(const QString &page)
{
    if (m_document->OpenPath(page, false))
        m_preview->RefreshPreview();
}

void frmMain::centreOnScreen()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect screenRect = s->geometry();
    const qint64 top =
        centredOffset(Twips::fromPixels(screenRect.height(), m_dpi), kOuterTwips.height());
    const qint64 left =
        centredOffset(Twips::fromPixels(screenRect.width(), m_dpi), kOuterTwips.width());
    move(screenRect.x() + Twips::toPixels(int(left), m_dpi),
         screenRect.y() + Twips::toPixels(int(top), m_dpi));
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // The close box asks as File > Exit does, so work is never lost without a question.
    if (!m_exiting && !m_document->QueryClose()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this &&
        isEditMenuKey(*static_cast<QKeyEvent *>(event))) {
        event->ignore(); // not overridden: the menu's shortcut takes the key
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::isEditMenuKey(const QKeyEvent &key) const
{
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QAction *item : m_editItems) {
        if (item->isEnabled() && item->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

void frmMain::endProgram()
{
    m_exiting = true;
    close();
    emit exitProgram();
}

void frmMain::Form_Unload()
{
    m_findReplaceDlg.unload();
    // A Find window left open must not reach into this closed window.
    m_findDlg.ownerClosed();
    m_findReplaceDlg.ownerClosed();
}

void frmMain::mnuFileItem_Click(int index)
{
    m_document->mnuFileItem_Click(index);
}

void frmMain::mnuEditItem_Click(int index)
{
    m_editMenu->mnuEditItem_Click(index);
}

void frmMain::mnuSpecialItem_Click(int index)
{
    m_fontColour->mnuSpecialItem_Click(index);
}

void frmMain::mnuColourItem_Click(int index)
{
    m_fontColour->mnuColourItem_Click(index);
}

void frmMain::mnuHelpItem_Click(int index)
{
    if (index != 2)
        return;
    // A window of its own: it stays open when the main window closes, and the program
    // ends when the last of them closes.
    if (!m_about)
        m_about = new frmAbout(*m_sysInfo);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}
