/*
 * Builds the editor's main window and wires its parts together. The constructor runs in a fixed
 * order: buildControls makes the widgets and the source pane, createCommands builds the command
 * objects over them and connects their signals, createActions makes menu actions whose slots point
 * at those objects, and createMenus places the actions, so each step needs the members the one
 * before set. An application-wide event filter then lets PageDrops and the commands' keys see
 * events before any control does, and Form_Load sets the starting state. Closing goes through the
 * document's QueryClose unless endProgram has already decided to exit.
 */
#include "app/frmMain.h"

#include "about/SysInfo.h"
#include "about/frmAbout.h"
#include "app/AppIcon.h"
#include "app/Centring.h"
#include "app/FontColourCommands.h"
#include "app/InitialPage.h"
#include "app/PageDrops.h"
#include "app/StartupSettings.h"
#include "app/WindowTexts.h"
#include "check/ProblemChecker.h"
#include "clipboard/ClipboardCommands.h"
#include "document/DiskWatcher.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTexts.h"
#include "document/RecoveryKeeper.h"
#include "history/EditHistory.h"
#include "history/EditRecorder.h"
#include "history/HistoryControls.h"
#include "markup/MarkupCommands.h"
#include "platform/ComboDropWidth.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"
#include "platform/PreviewWidget.h"
#include "platform/ProportionalLayout.h"
#include "platform/Twips.h"
#include "preview/LivePreview.h"
#include "text/AppTexts.h"
#include "text/Page.h"
#include "widgets/CommandKeys.h"
#include "widgets/PlainTextPane.h"
#include "widgets/TypingHelper.h"
#include "widgets/ProblemMarks.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {

// w, carrying its design name as its object name.
template <class W> W *named(W *w, const char *name)
{
    // The object name lets findChild look the widget up; the widget is returned so that it can be
    // stored in the same expression.
    w->setObjectName(QLatin1StringView(name));
    return w;
}

// Design sizes in twips.
constexpr QSize kClientTwips(10545, 7395);
// kOuterTwips is the window with its frame and menu and is used only to centre it; kClientTwips is
// the area inside, from which the layout and the first size are taken.
constexpr QSize kOuterTwips(10665, 8205);
// The caret rests this long before the preview outlines its element.
constexpr int kCaretOutlineMs = 60;

} // namespace

QFont frmMain::interfaceFont()
{
    // The window is designed around an 8.25 point "MS Sans Serif"; on Linux the metric
    // twins of Arial stand in for it, and the desktop's sans-serif font after them.
    static const bool substituted = [] {
        // A function-local static installs the substitution list once, on the first call; later
        // calls only build the font.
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

// m_history is built from *m_page, which relies on m_page being declared before m_history, since
// members initialise in declaration order, not list order.
frmMain::frmMain(Platform &platform, const QString &previewFolder, QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_previewFile(previewFolder),
      m_page(named(new Page(this), "page")),
      m_history(named(new EditHistory(*m_page, this), "history")), m_findDlg(platform.messages),
      m_findReplaceDlg(platform.messages)
{
    // The search dialogs' state lives as long as the window, as its children.
    m_findDlg.setParent(this);
    m_findReplaceDlg.setParent(this);
    // m_dpi is changed only when a screen is known; every twips conversion below uses it.
    if (const QScreen *s = screen())
        m_dpi = s->logicalDotsPerInch();
    setWindowTitle(AppTexts::appTitle());
    setFont(interfaceFont());
    setWindowIcon(AppIcon::icon());
    buildControls();
    createCommands();
    createActions();
    createMenus();

    // One filter over the whole application sees the window's events before its controls
    // do: drops (PageDrops) and the commands' keys, which a text box or the preview would
    // otherwise claim for itself (Ctrl+A, Ctrl+C and the like).
    qApp->installEventFilter(this);

    // The design's client size is scaled to m_dpi, and the menu bar's height is added because the
    // central widget sits below it.
    const QSize client = Twips::toPixels(kClientTwips, m_dpi);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    // Form_Load runs last because it uses the preview, the history, the dialogs and the hidden
    // undo controls made above.
    Form_Load();
}

void frmMain::createCommands()
{
    // The preview is made first, because the UPDATE!, auto-update and preview-widget connections
    // below all go to it.
    m_preview = new LivePreview(*m_txtWrite, *m_page, m_previewFile, *m_webBrowser, this);
    connect(m_preview, &LivePreview::refreshed, m_history, &EditHistory::previewRefreshed);
    connect(m_webBrowser, &PreviewWidget::externalLinkClicked, this, [this](const QUrl &url) {
        // The launcher answers later through a callback. The QPointer becomes null if the window
        // is gone by then, so the warning is shown only while the window still exists.
        m_platform.launcher.openUrl(url, [window = QPointer<frmMain>(this), url](bool opened) {
            if (!opened && window)
                window->m_platform.messages.show(
                    WindowTexts::couldNotOpenLink(url.toDisplayString()), AppTexts::appTitle(),
                    MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Warning);
        });
    });
    // UPDATE! with Shift held, or the preview's Reload, loads the page anew.
    connect(m_update, &QPushButton::clicked, m_preview, [this] {
        m_preview->update_Click(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(m_webBrowser, &PreviewWidget::reloadRequested, m_preview,
            [this] { m_preview->update_Click(true); });
    // While the source pane has the focus the preview outlines the element the caret is in;
    // a Ctrl+click in the preview brings the caret to an element's start tag.
    m_caretOutline.setSingleShot(true);
    // Each caret move or focus change restarts the single-shot timer, so a quick run of moves
    // makes one outline, 60 ms after the last of them.
    m_caretOutline.setInterval(kCaretOutlineMs);
    connect(m_txtWriteWidget, &QPlainTextEdit::cursorPositionChanged, &m_caretOutline,
            qOverload<>(&QTimer::start));
    connect(qApp, &QApplication::focusChanged, &m_caretOutline, qOverload<>(&QTimer::start));
    connect(&m_caretOutline, &QTimer::timeout, this, [this] {
        // -1 stands for no caret while the source pane lacks the focus.
        m_webBrowser->outlineSource(m_txtWriteWidget->hasFocus() ? m_txtWrite->selStart() : -1);
    });
    connect(m_webBrowser, &PreviewWidget::sourceWanted, this, [this](qsizetype offset) {
        // The caret is set, scrolled to the middle of the pane and given the focus; the focus
        // change restarts the timer, so the outline follows the element just clicked.
        m_txtWrite->setSelStart(offset);
        m_txtWriteWidget->centerCursor();
        m_txtWrite->setFocus();
    });
    connect(m_autoUpdateOn, &QRadioButton::clicked, m_preview, &LivePreview::auto_update_on_Click);
    connect(m_autoUpdateOff, &QRadioButton::clicked, m_preview,
            &LivePreview::auto_update_off_Click);

    // DocumentCommands asks the window to exit through exitRequested; endProgram marks the exit
    // before closing, so closeEvent does not ask a second time.
    m_document = new DocumentCommands(*m_txtWrite, *m_page, m_cmDialog, m_platform.dialogs,
                                      m_platform.messages, m_platform.printer, this);
    connect(m_document, &DocumentCommands::exitRequested, this, &frmMain::endProgram);
    connect(m_clearHtml, &QPushButton::clicked, m_document, &DocumentCommands::clear_html_Click);
    connect(m_insertHtml, &QPushButton::clicked, m_document, &DocumentCommands::Insert_HTML_Click);

    m_clipboardCommands =
        new ClipboardCommands(*m_txtWrite, m_platform.clipboard, m_platform.messages, this);
    m_markup = new MarkupCommands(*m_txtWrite, m_platform.inputs, m_platform.messages, this);
    m_txtWriteWidget->setTabHandler([this](bool shift) { return m_markup->tabKey(shift); });
    m_typingHelper = new TypingHelper(*m_txtWrite);
    // The folder is worked out on each call, so it follows the page's current file; an unnamed
    // page gives an empty string.
    m_typingHelper->setFolder([this] {
        return m_page->fileName().isEmpty() ? QString()
                                            : QFileInfo(m_page->fileName()).absolutePath();
    });
    // The saved setting decides the starting state, and createActions sets the menu item's check
    // mark from it.
    m_typingHelper->setEnabled(StartupSettings::readTypingHelp(m_platform.settings));
    m_fontColour = new FontColourCommands(m_cmDialog, m_platform.dialogs, *m_txtWriteWidget, this);
    m_sysInfo =
        std::make_unique<SysInfo>(m_platform.registry, m_platform.launcher, m_platform.messages);

    // New lines follow the page's line ends, restored along with it by Undo and recovery.
    connect(m_page, &Page::identityChanged, this,
            [this] { m_txtWrite->setLineEnds(m_page->lineEnds()); });
    m_recorder = new EditRecorder(*m_txtWrite, *m_history, this);
    // Undoing a whole-page command restores which file the page is, with its text.
    connect(m_document, &DocumentCommands::pageReplacing, m_recorder,
            &EditRecorder::setNextIdentity);
    m_historyControls = new HistoryControls(*m_history, *m_txtWrite, m_cmdUndo, m_cmdRedo,
                                            m_cboUndo, m_cboRedo, this);
    connect(m_history, &EditHistory::recordMoved, m_historyControls,
            &HistoryControls::RefreshHistoryControls);
    // Painting of the source pane stops when the history starts replacing text and resumes when it
    // ends, so the pane is not repainted at each step in between.
    connect(m_history, &EditHistory::replacing, this,
            [this](bool started) { m_txtWriteWidget->setUpdatesEnabled(!started); });

    // Nothing lost: a recovery copy while there are unsaved changes, and a word when another
    // program changes the page's file.
    if (m_platform.recovery) {
        // An empty recovery folder in the platform means the default folder.
        m_recovery =
            new RecoveryKeeper(*m_txtWrite, *m_page, *m_document, m_platform.messages,
                               m_platform.recoveryFolder.isEmpty() ? RecoveryCopies::defaultFolder()
                                                                   : m_platform.recoveryFolder,
                               m_previewFile.lockPath(), this);
        // A failed copy leaves its message in m_recoveryNotice until a later copy succeeds;
        // showDiskChange decides which notice shows.
        connect(m_recovery, &RecoveryKeeper::copyFailed, this, [this](const QString &message) {
            m_recoveryNotice = message;
            showDiskChange();
        });
        connect(m_recovery, &RecoveryKeeper::copyWrittenAgain, this, [this] {
            m_recoveryNotice.clear();
            showDiskChange();
        });
    }
    connect(m_txtWrite, &PlainTextPane::longLinesChanged, this, &frmMain::showDiskChange);
    m_diskWatcher = new DiskWatcher(*m_page, this);
    // The latest report is kept, and showDiskChange ranks it above every other notice.
    connect(m_diskWatcher, &DiskWatcher::changed, this, [this](DiskStamps::Change change) {
        m_diskChange = int(change);
        showDiskChange();
    });
    connect(m_document, &DocumentCommands::unsavedChanged, this, &frmMain::showDiskChange);
    // The notice's button is the Reload that showDiskChange offers when the file changed on disk.
    connect(m_txtWriteWidget, &SourceEdit::noticeButtonClicked, m_document,
            &DocumentCommands::Reload);

    // The page's problems, checked as it is typed; their count stays in the menu bar's corner.
    m_problemChecker = new ProblemChecker(*m_txtWrite, this);
    // This runs once now and again on each identity change, so the checker looks in the folder of
    // the current file, or in none for an unnamed page.
    const auto checkFolder = [this] {
        m_problemChecker->setFolder(m_page->fileName().isEmpty()
                                        ? QString()
                                        : QFileInfo(m_page->fileName()).absolutePath());
    };
    checkFolder();
    connect(m_page, &Page::identityChanged, this, checkFolder);
    m_problems = new ProblemMarks(*m_txtWriteWidget, *m_txtWrite, this);
    connect(m_problemChecker, &ProblemChecker::checked, m_problems, &ProblemMarks::show);
    // The count sits in the menu bar's corner, outside the central layout.
    menuBar()->setCornerWidget(m_problems->countButton());

    // A dropped file goes to OpenPath and dropped text to PasteText, so both take the same paths
    // as the document and clipboard commands.
    m_drops = new PageDrops(
        *this, *m_txtWriteWidget, [this](const QString &path) { m_document->OpenPath(path, true); },
        [this](const QString &text) { m_clipboardCommands->PasteText(text); }, this);
}

frmMain::~frmMain()
{
    // Only m_about needs deleting by hand. It is made without a parent so that it can outlive the
    // window, and it must go before m_sysInfo, which is freed after this body with the other
    // members.
    delete m_about; // it uses m_sysInfo
}

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    // The layout is given the design's client size and each control's design rectangle, all in
    // pixels at m_dpi.
    auto *layout = new ProportionalLayout(Twips::toPixels(kClientTwips, m_dpi), central);
    auto place = [&](QWidget *w, int left, int top, int width, int height) {
        layout->addWidget(w, Twips::toPixels(QRect(left, top, width, height), m_dpi));
    };

    // Every control carries its design name; those the window never touches again keep no
    // member.
    auto *Label1 = named(new QLabel(WindowTexts::sourceCode(), central), "Label1");
    m_clearHtml = named(new QPushButton(WindowTexts::clearHtml(), central), "clear_html");
    m_insertHtml = named(new QPushButton(WindowTexts::insertHtmlTags(), central), "Insert_HTML");
    auto *hyperlink = named(new QLabel(central), "hyperlink");
    // The same address is both the link's target and its shown text; with external links opened, a
    // click goes to the desktop rather than to a signal.
    hyperlink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(AppTexts::productUrl()));
    hyperlink->setTextFormat(Qt::RichText);
    hyperlink->setOpenExternalLinks(true);
    hyperlink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    hyperlink->setToolTip(AppTexts::productUrl());

    m_txtWriteWidget = named(new SourceEdit(central), "txtWrite");
    m_txtWrite = new PlainTextPane(*m_txtWriteWidget);
    // The pane gets its first page here, before createCommands makes the preview, recorder and
    // checker that read it.
    m_txtWrite->setText(initialPage());

    auto *Label2 = named(new QLabel(WindowTexts::htmlPreview(), central), "Label2");
    m_update = named(new QPushButton(WindowTexts::update(), central), "update");
    // Text1 is a frameless QLineEdit painted in the button colour so that it reads as a label;
    // caret position 0 keeps its start in view when it is too narrow.
    auto *Text1 = named(new QLineEdit(WindowTexts::autoUpdate(), central), "Text1");
    Text1->setFrame(false);
    Text1->setTextMargins(0, 0, 0, 0);
    Text1->setCursorPosition(0);
    {
        QPalette pal = Text1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        Text1->setPalette(pal);
    }
    m_autoUpdateOn = named(new QRadioButton(WindowTexts::on(), central), "auto_update_on");
    m_autoUpdateOff = named(new QRadioButton(WindowTexts::off(), central), "auto_update_off");
    // The group is exclusive, so checking Off clears On. Off is the starting state, which
    // Form_Load repeats through auto_update_off_Click.
    auto *autoGroup = new QButtonGroup(this);
    autoGroup->addButton(m_autoUpdateOn);
    autoGroup->addButton(m_autoUpdateOff);
    m_autoUpdateOff->setChecked(true);
    m_webBrowser = named(m_platform.makePreview(central), "WebBrowser1");

    m_cmdUndo = named(new QToolButton(central), "cmdUndo");
    m_cmdUndo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_cmdUndo->setToolTip(WindowTexts::undo());
    m_cmdRedo = named(new QToolButton(central), "cmdRedo");
    m_cmdRedo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_cmdRedo->setToolTip(WindowTexts::redo());
    m_cboUndo = named(new HistoryList(central), "cboUndo");
    m_cboRedo = named(new HistoryList(central), "cboRedo");
    for (QComboBox *list : {m_cboUndo, m_cboRedo})
        list->setCursor(Qt::ArrowCursor);
    m_txtUndoLimit = named(new QLineEdit(QStringLiteral("10"), central), "txtUndoLimit");
    // The undo and redo buttons, lists and limit box are made and placed but kept hidden;
    // HistoryControls and Form_Load still drive them.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_cmdUndo, m_cmdRedo, m_cboUndo,
                                                            m_cboRedo, m_txtUndoLimit})
        hidden->setVisible(false);

    place(Label1, 120, 240, 1095, 255);
    place(m_clearHtml, 3800, 140, 1095, 305);
    place(m_insertHtml, 5000, 140, 1455, 305);
    place(hyperlink, 7660, 105, 2685, 225);
    place(m_txtWriteWidget, 120, 480, 10335, 3135);
    place(Label2, 120, 3720, 1215, 255);
    place(m_update, 4200, 3680, 1350, 255);
    place(Text1, 7700, 3695, 1000, 195);
    place(m_autoUpdateOn, 8800, 3640, 615, 305);
    place(m_autoUpdateOff, 9500, 3640, 615, 305);
    place(m_webBrowser, 120, 3960, 10335, 3375);
    place(m_cmdUndo, 4230, 150, 330, 255);
    place(m_cmdRedo, 4815, 150, 330, 255);
    place(m_cboUndo, 4200, 120, 630, 315);
    place(m_cboRedo, 4785, 120, 630, 315);
    place(m_txtUndoLimit, 5480, 120, 750, 285);

    // Tab order by the design's tab index (labels take no focus).
    const QList<QWidget *> tabOrder = {
        m_webBrowser,   m_cmdRedo,        m_cboRedo,      m_cmdUndo,      m_cboUndo,
        m_txtUndoLimit, m_txtWriteWidget, m_update,       Text1,          hyperlink,
        m_clearHtml,    m_insertHtml,     m_autoUpdateOn, m_autoUpdateOff};
    // setTabOrder links pairs, so chaining each control to the next one gives the whole order.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The preview takes the focus at start, as the first stop of the tab order.
    m_webBrowser->setFocus(Qt::OtherFocusReason);

    setCentralWidget(central);
}

void frmMain::createActions()
{
    // An action with its caption and shortcut, running slot of receiver when triggered.
    const auto command = [this](const QString &caption, const QKeySequence &shortcut,
                                const auto *receiver, auto slot) {
        // Each action is a child of the window, and its connection ends if receiver is destroyed
        // first.
        auto *action = new QAction(caption, this);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, receiver, slot);
        return action;
    };
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::ControlModifier | key); };
    Actions &a = m_actions;

    a.newPage =
        command(WindowTexts::tr("&New"), ctrl(Qt::Key_N), m_document, &DocumentCommands::New);
    a.open =
        command(WindowTexts::tr("&Open"), ctrl(Qt::Key_O), m_document, &DocumentCommands::Open);
    a.save =
        command(WindowTexts::tr("&Save"), ctrl(Qt::Key_S), m_document, &DocumentCommands::Save);
    a.saveAs = command(WindowTexts::tr("Save &As"), {}, m_document, &DocumentCommands::SaveAs);
    a.print =
        command(WindowTexts::tr("P&rint"), ctrl(Qt::Key_P), m_document, &DocumentCommands::Print);
    a.exit = command(WindowTexts::tr("E&xit"), {}, m_document, &DocumentCommands::Exit);

    a.undo = command(WindowTexts::tr("U&ndo"), ctrl(Qt::Key_Z), this,
                     [this] { m_history->Undo(*m_txtWrite); });
    a.redo = command(WindowTexts::tr("R&edo"), ctrl(Qt::Key_Y), this,
                     [this] { m_history->Redo(*m_txtWrite); });
    a.cut = command(WindowTexts::tr("C&ut"), ctrl(Qt::Key_X), m_clipboardCommands,
                    &ClipboardCommands::Cut);
    a.copy = command(WindowTexts::tr("C&opy"), ctrl(Qt::Key_C), m_clipboardCommands,
                     &ClipboardCommands::Copy);
    a.paste = command(WindowTexts::tr("P&aste"), ctrl(Qt::Key_V), m_clipboardCommands,
                      &ClipboardCommands::Paste);
    a.find = command(WindowTexts::tr("Find"), ctrl(Qt::Key_F), &m_findDlg, &FindDlg::show);
    // SourceEdit's key check names Ctrl+Y, Ctrl+H and F3 alongside the standard keys, so these
    // shortcuts reach the window instead of the widget.
    a.findNext = command(WindowTexts::tr("Find Next"), QKeySequence(Qt::Key_F3), &m_findReplaceDlg,
                         &FindReplaceDlg::FindNext);
    a.replace = command(WindowTexts::tr("Replace"), ctrl(Qt::Key_H), &m_findReplaceDlg,
                        &FindReplaceDlg::show);
    a.selectAll = command(WindowTexts::tr("Select All"), ctrl(Qt::Key_A), m_clipboardCommands,
                          &ClipboardCommands::SelectAll);
    // Tab and Shift+Tab stay the pane's own keys, which type a tab where a selection does not
    // reach over a line end (the pane asks the commands first); the menu only names them.
    a.toggleComment = command(WindowTexts::tr("Toggle &Comment"), ctrl(Qt::Key_Slash), m_markup,
                              &MarkupCommands::ToggleComment);
    // The key name after the tab is drawn where menus show shortcuts, without making Tab a
    // shortcut.
    a.indent = command(WindowTexts::tr("&Indent") + QStringLiteral("\t") +
                           QKeySequence(Qt::Key_Tab).toString(QKeySequence::NativeText),
                       {}, m_markup, &MarkupCommands::Indent);
    a.outdent = command(
        WindowTexts::tr("Ou&tdent") + QStringLiteral("\t") +
            QKeySequence(Qt::ShiftModifier | Qt::Key_Tab).toString(QKeySequence::NativeText),
        {}, m_markup, &MarkupCommands::Outdent);
    a.moveLineUp =
        command(WindowTexts::tr("&Move Line Up"), QKeySequence(Qt::AltModifier | Qt::Key_Up),
                m_markup, &MarkupCommands::MoveLinesUp);
    a.moveLineDown =
        command(WindowTexts::tr("Move Line Do&wn"), QKeySequence(Qt::AltModifier | Qt::Key_Down),
                m_markup, &MarkupCommands::MoveLinesDown);
    a.duplicateLine = command(WindowTexts::tr("Du&plicate Line"),
                              QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_D),
                              m_markup, &MarkupCommands::DuplicateLines);
    a.wrapInTag = command(WindowTexts::tr("Wrap in Ta&g..."),
                          QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_W),
                          m_markup, &MarkupCommands::WrapInTag);
    a.goToLine = command(WindowTexts::tr("Go to &Line..."), ctrl(Qt::Key_G), m_markup,
                         &MarkupCommands::GoToLine);
    a.expandSelection = command(WindowTexts::tr("E&xpand Selection"),
                                QKeySequence(Qt::ShiftModifier | Qt::AltModifier | Qt::Key_Right),
                                m_markup, &MarkupCommands::ExpandSelection);
    a.shrinkSelection = command(WindowTexts::tr("S&hrink Selection"),
                                QKeySequence(Qt::ShiftModifier | Qt::AltModifier | Qt::Key_Left),
                                m_markup, &MarkupCommands::ShrinkSelection);
    // The pane's other editing keys (Shift+Insert and the like) run the same commands.
    for (const auto &[item, key] :
         {std::pair{a.cut, QKeySequence::Cut}, std::pair{a.copy, QKeySequence::Copy},
          std::pair{a.paste, QKeySequence::Paste}}) {
        // The action's own shortcut comes first, then each platform binding of the same standard
        // key that is not yet in the list, so no sequence is set twice. Where Shift+Insert pastes,
        // for example, Paste ends up with Ctrl+V and Shift+Insert.
        QList<QKeySequence> keys = {item->shortcut()};
        for (const QKeySequence &seq : QKeySequence::keyBindings(key)) {
            if (!keys.contains(seq))
                keys.append(seq);
        }
        item->setShortcuts(keys);
    }

    a.font = command(WindowTexts::tr("&Font"), {}, m_fontColour, &FontColourCommands::chooseFont);
    a.foreground = command(WindowTexts::tr("&Foreground"), {}, m_fontColour,
                           &FontColourCommands::chooseForeground);
    a.background = command(WindowTexts::tr("&Background"), {}, m_fontColour,
                           &FontColourCommands::chooseBackground);

    // The check state after the toggle decides, and the helper's state as it then reads is what
    // gets saved, so the setting and the helper agree.
    a.typingHelp = command(WindowTexts::tr("&End Tags and Completion"), {}, this, [this] {
        m_typingHelper->setEnabled(m_actions.typingHelp->isChecked());
        StartupSettings::writeTypingHelp(m_platform.settings, m_typingHelper->enabled());
    });
    a.typingHelp->setCheckable(true);
    // The check mark starts from the helper, which took the saved setting in createCommands.
    a.typingHelp->setChecked(m_typingHelper->enabled());

    a.about = command(WindowTexts::tr("&About"), {}, this, &frmMain::showAbout);

    // Each action gets an object name matching its member, so that it can be found with findChild.
    const std::pair<QAction *, const char *> names[] = {
        {a.newPage, "newPage"},
        {a.open, "open"},
        {a.save, "save"},
        {a.saveAs, "saveAs"},
        {a.print, "print"},
        {a.exit, "exit"},
        {a.undo, "undo"},
        {a.redo, "redo"},
        {a.cut, "cut"},
        {a.copy, "copy"},
        {a.paste, "paste"},
        {a.find, "find"},
        {a.findNext, "findNext"},
        {a.replace, "replace"},
        {a.selectAll, "selectAll"},
        {a.toggleComment, "toggleComment"},
        {a.indent, "indent"},
        {a.outdent, "outdent"},
        {a.moveLineUp, "moveLineUp"},
        {a.moveLineDown, "moveLineDown"},
        {a.duplicateLine, "duplicateLine"},
        {a.wrapInTag, "wrapInTag"},
        {a.goToLine, "goToLine"},
        {a.expandSelection, "expandSelection"},
        {a.shrinkSelection, "shrinkSelection"},
        {a.typingHelp, "typingHelp"},
        {a.font, "font"},
        {a.foreground, "foreground"},
        {a.background, "background"},
        {a.about, "about"},
    };
    for (const auto &[action, name] : names)
        action->setObjectName(QLatin1StringView(name));
}

void frmMain::createMenus()
{
    const Actions &a = m_actions;
    QMenu *file = menuBar()->addMenu(WindowTexts::tr("&File"));
    file->addActions({a.newPage, a.open, a.save, a.saveAs});
    file->addSeparator();
    file->addAction(a.print);
    file->addSeparator();
    file->addAction(a.exit);

    QMenu *editMenu = menuBar()->addMenu(WindowTexts::tr("&Edit"));
    editMenu->addActions({a.undo, a.redo});
    editMenu->addSeparator();
    editMenu->addActions({a.cut, a.copy, a.paste});
    editMenu->addSeparator();
    editMenu->addActions({a.find, a.findNext, a.replace});
    editMenu->addSeparator();
    editMenu->addAction(a.selectAll);
    editMenu->addSeparator();
    editMenu->addActions({a.toggleComment, a.indent, a.outdent});
    editMenu->addSeparator();
    editMenu->addActions({a.moveLineUp, a.moveLineDown, a.duplicateLine, a.wrapInTag});
    editMenu->addSeparator();
    editMenu->addActions({a.expandSelection, a.shrinkSelection});
    editMenu->addSeparator();
    editMenu->addAction(a.goToLine);
    editMenu->addSeparator();
    // The problem marks supply their own actions, so m_problems must exist before this call.
    editMenu->addActions(m_problems->actions());

    QMenu *special = menuBar()->addMenu(WindowTexts::tr("&Special"));
    special->addAction(a.font);
    QMenu *colour = special->addMenu(WindowTexts::tr("&Colour"));
    colour->addActions({a.foreground, a.background});
    special->addAction(a.typingHelp);

    menuBar()->addMenu(WindowTexts::tr("H&elp"))->addAction(a.about);

    // The source pane's context menu offers the window's edit commands.
    m_txtWriteWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A widget holds a given action only once, so each separator needs an action of its own.
    const auto separator = [this] {
        auto *s = new QAction(this);
        s->setSeparator(true);
        return s;
    };
    m_txtWriteWidget->addActions(
        {a.undo, a.redo, separator(), a.cut, a.copy, a.paste, separator(), a.selectAll});
    // The preview may show in a window of its own: the commands' keys act there too.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        m_webBrowser->addActions(menu->actions());
}

void frmMain::Form_Load()
{
    // The search dialogs get the window and the pane here, before any search can be started from
    // the menus.
    m_findReplaceDlg.setOwner(this, m_txtWrite);
    m_findDlg.setOwner(this, m_txtWrite);
    centreOnScreen();
    // Auto update is set off and one refresh is run by hand, so the first page shows with auto
    // update off.
    m_preview->auto_update_off_Click();
    m_preview->RefreshPreview();
    // The view has its first page before the window shows: a view that starts its first
    // load in a window already on screen makes the window system window be made anew.
    m_preview->finishWriting();
    // The current folder becomes the user's home folder, so relative paths resolve there from now
    // on.
    QDir::setCurrent(QDir::homePath());
    ComboDropWidth::SetDroppedWidth(*m_cboUndo, 110);
    ComboDropWidth::SetDroppedWidth(*m_cboRedo, 110);
    m_txtUndoLimit->setText(StartupSettings::readUndoCountText(m_platform.settings));
    // The box shows the stored text as it is, even when it is not a number, and the limit then
    // falls back to 100: "abc" shows "abc" and sets 100.
    m_history->setUndoLimit(StartupSettings::undoLimitFromText(m_txtUndoLimit->text()));
}

void frmMain::openAtStart(const QString &page)
{
    // The window has only just been shown: the page is read in one step, before the
    // preview's first start. Read on another thread at this point, with the window's events
    // going on, the pane's keys measured slower for the rest of the run.
    if (m_document->OpenPath(page, false, DocumentCommands::Reading::AtOnce))
        m_preview->RefreshPreview();
}

void frmMain::offerRecovery()
{
    // m_recovery is null when the platform offers no recovery, and then there is nothing to offer.
    if (m_recovery)
        m_recovery->offerLeftCopies();
}

void frmMain::showDiskChange()
{
    const QString title = m_page->fileTitle();
    // A file changed or deleted on disk comes first, then a failed recovery copy, then long lines;
    // with none of these the notice is hidden. Only the changed case offers a Reload button.
    switch (DiskStamps::Change(m_diskChange)) {
    case DiskStamps::Change::Changed:
        m_txtWriteWidget->showNotice(
            DocumentTexts::changedOnDiskNotice(title, m_document->hasUnsavedChanges()),
            DocumentTexts::reload());
        return;
    case DiskStamps::Change::Deleted:
        m_txtWriteWidget->showNotice(DocumentTexts::deletedOnDiskNotice(title));
        return;
    case DiskStamps::Change::None:
        break;
    }
    if (!m_recoveryNotice.isEmpty())
        m_txtWriteWidget->showNotice(m_recoveryNotice);
    else if (m_txtWrite->showsLongLines())
        m_txtWriteWidget->showNotice(WindowTexts::longLinesNotice(PlainTextPane::kLongLine));
    else
        m_txtWriteWidget->hideNotice();
}

void frmMain::changeEvent(QEvent *event)
{
    // Back in the window, the user sees at once what other programs did to the file.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_diskWatcher->check();
    QMainWindow::changeEvent(event);
}

void frmMain::centreOnScreen()
{
    // Without a screen, the window stays where the system put it.
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect screenRect = s->geometry();
    // The screen's size is turned into twips and centred against the design's outer size, then the
    // offsets are turned back into pixels from the screen's origin, so the window lands on its own
    // screen.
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
    // Form_Unload runs only when the close goes ahead; an ignored close leaves the dialogs
    // attached.
    Form_Unload();
    event->accept();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Drops are tried first, and an event taken there reaches no widget.
    if (m_drops && m_drops->filter(watched, event))
        return true;
    // For a command key in any widget of this window, or of the preview even in a window of its
    // own, the override is left unaccepted and the event is eaten. The widget cannot claim the
    // key, so the menu's shortcut gets it.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        (static_cast<QWidget *>(watched)->window() == this ||
         m_webBrowser->holds(static_cast<QWidget *>(watched))) &&
        isCommandKey(*this, *static_cast<QKeyEvent *>(event))) {
        event->ignore(); // not overridden: the menu's shortcut takes the key
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::endProgram()
{
    // m_exiting is set first so that closeEvent accepts without asking; exitProgram is emitted
    // after the close.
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

void frmMain::showAbout()
{
    // A window of its own: it stays open when the main window closes, and the program
    // ends when the last of them closes.
    if (!m_about)
        m_about = new frmAbout(*m_sysInfo);
    m_about->show();
    // raise and activateWindow bring an About window that is already open to the front instead of
    // making another.
    m_about->raise();
    m_about->activateWindow();
}
