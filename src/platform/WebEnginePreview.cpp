#include "platform/WebEnginePreview.h"

#include "platform/PageFilesWatch.h"
#include "platform/PreviewInterceptor.h"
#include "platform/PreviewOutline.h"
#include "platform/PreviewPage.h"
#include "platform/PreviewServer.h"
#include "platform/PreviewTexts.h"

#include <QActionEvent>
#include <QDateTime>
#include <QChildEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <signal.h>
#include <utility>

namespace {

// Dialog boxes of the page open at once; more are counted in the notice line instead.
constexpr int kShownDialogs = 3;
constexpr int kLoadGraceMs = 2000;
constexpr int kProbeGraceMs = 3000;
// A loaded page is asked what failed at once, and again after a while for later loads.
constexpr int kLateLoadsMs = 3000;
// The caret's element is asked for again this long after a change made elements the page's map
// places only once it has parsed the page again.
constexpr int kOutlineAgainMs = 1000;
// How often a page being loaded is asked whether its document is parsed, and how far the
// page's clock may be behind the editor's.
constexpr int kReadyPollMs = 100;
constexpr qint64 kClockSlackMs = 20;
// The addresses the notice line's list names; the rest are counted.
constexpr int kListedLoads = 40;

// Runs in a world of its own beside the page's scripts, in every frame. A sandboxed page may
// open no window, so a link the user clicks that would open one is followed in place, where
// the view's navigation rules see it. And what a tag could not load is noted, for the notice
// line to ask for: the engine tells its embedder nothing of a failed load.
const char kPageWatch[] = R"(
var failedLoads = [];
addEventListener('error', function (e) {
  var t = e.target;
  if (t && t !== window && (t.src || t.href)) failedLoads.push(String(t.src || t.href));
}, true);
document.addEventListener('click', function (e) {
  if (!e.isTrusted || !e.target || !e.target.closest) return;
  var a = e.target.closest('a[target], area[target]');
  if (!a || a.getAttribute('target').toLowerCase() !== '_blank') return;
  var target = a.getAttribute('target');
  a.setAttribute('target', '_self');
  setTimeout(function () { a.setAttribute('target', target); }, 0);
}, true);
)";

// The text as a JavaScript string literal.
QString scriptString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // A JSON string is a JavaScript string but for these two, which end a line there.
    return QString::fromUtf8(array.mid(1, array.size() - 2))
        .replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
}

// Applies change to text, or forgets the text when change does not fit it.
void applyChange(std::optional<QString> &text, const TextChange &change)
{
    if (change.whole) {
        text = change.text;
        return;
    }
    if (!text || change.start + change.removed > text->size() ||
        text->size() - change.removed + change.text.size() != change.length) {
        text.reset();
        return;
    }
    text->replace(change.start, change.removed, change.text);
}

} // namespace

WebEnginePreview::WebEnginePreview(std::unique_ptr<PreviewRules> rules, QWidget *parent)
    : PreviewWidget(parent), m_server(new PreviewServer(std::move(rules), this)),
      m_pageFiles(new PageFilesWatch(this)), m_profile(new QWebEngineProfile(this)),
      m_view(new QWebEngineView()), m_viewPlace(new QWidget(this)), m_notice(new QLabel(this))
{
    if (m_server->start(&m_serverError)) {
        m_interceptor =
            new PreviewInterceptor(m_server->host(), m_server->port(), PreviewServer::tokenHeader(),
                                   m_server->token(), this);
        m_profile->setUrlRequestInterceptor(m_interceptor);
    }
    // Each refresh shows the files as they are now.
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    QWebEngineScript watch;
    watch.setSourceCode(QString::fromLatin1(kPageWatch));
    watch.setWorldId(QWebEngineScript::ApplicationWorld);
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setRunsOnSubFrames(true);
    m_profile->scripts()->insert(watch);
    QFile map(QStringLiteral(":/preview/PreviewMap.js"));
    if (map.open(QIODevice::ReadOnly))
        m_mapScript = QString::fromUtf8(map.readAll());

    m_page = new PreviewPage(m_profile, m_view);
    m_page->isSitePage = [this](const QUrl &url) { return m_server->isOwn(url); };
    m_view->setPage(m_page);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The site's icon would be asked for at the root of the disk.
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setDefaultTextEncoding(QStringLiteral("utf-8"));

    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setTextFormat(Qt::PlainText); // it quotes the page's addresses
    m_notice->setWordWrap(true);
    m_notice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_notice);
    layout->addWidget(m_viewPlace, 1);
    m_outline = new PreviewOutline(m_view);
    m_view->installEventFilter(this);
    for (QObject *child : m_view->children())
        watchInput(child);

    connect(m_page, &PreviewPage::externalLinkClicked, this, &PreviewWidget::externalLinkClicked);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &WebEnginePreview::showMenu);
    connect(m_page, &PreviewPage::dialogRequested, this, &WebEnginePreview::showPageDialog);
    connect(m_page, &PreviewPage::navigationRefused, this,
            [this](const QUrl &url, PreviewPage::Refusal why) {
                notLoaded(url, why == PreviewPage::Refusal::Form
                                   ? PreviewTexts::formRefused()
                                   : PreviewTexts::navigationRefused());
            });
    connect(m_page, &PreviewPage::sitePageOpened, this, [this](const QUrl &url) {
        m_sitePage = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
        m_attached = false;
        m_outline->frame({}, {});
        showNoticeLine();
    });
    connect(m_server, &PreviewServer::refused, this, &WebEnginePreview::notLoaded,
            Qt::QueuedConnection);
    // The page's own files, changed on disk, show at once: a style sheet or an image in place,
    // anything else by a reload of the page shown.
    connect(
        m_server, &PreviewServer::served, this,
        [this](const QString &file, const QByteArray &kind) {
            if (file != m_previewFile)
                m_pageFiles->loaded(file, kind);
        },
        Qt::QueuedConnection);
    connect(m_pageFiles, &PageFilesWatch::changed, this, &WebEnginePreview::pageFilesChanged);
    // A load cut short (by a renderer ended, or by the next refresh) says nothing of the
    // load that follows it.
    // The view shows a page as it loads: it is embedded as soon as the engine's surface is in
    // it, at the first progress of the first load, not when that load has finished.
    connect(m_page, &QWebEnginePage::loadProgress, this, [this] {
        if (m_view->focusProxy())
            embedView();
    });
    // The page is held by the map once its document is parsed, while its images and the like
    // may still be on their way (one from a server that never answers, say).
    m_readyTimer.setInterval(kReadyPollMs);
    connect(&m_readyTimer, &QTimer::timeout, this, &WebEnginePreview::askReady);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        embedView();
        if (!ok)
            return;
        // The end of a load the next refresh has already replaced says nothing of the page
        // shown next: the map is given the page once it is that load's own document.
        askReady();
        m_loadTimer.stop();
        m_probeTimer.stop();
        askWhatFailed();
        m_lateLoadsTimer.start(kLateLoadsMs);
    });
    m_lateLoadsTimer.setSingleShot(true);
    connect(&m_lateLoadsTimer, &QTimer::timeout, this, &WebEnginePreview::askWhatFailed);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            &WebEnginePreview::rendererEnded);
    m_loadTimer.setSingleShot(true);
    m_probeTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &WebEnginePreview::probe);
    connect(&m_probeTimer, &QTimer::timeout, this, &WebEnginePreview::probeUnanswered);
    // The caret's element moves with the page.
    connect(m_page, &QWebEnginePage::scrollPositionChanged, this, &WebEnginePreview::askOutline);
}

void WebEnginePreview::embedView()
{
    if (!m_viewPlace)
        return;
    // The view draws through the GPU path, and a window holding it is composed whole through
    // that path at every repaint of any of its widgets: a key in the source pane would cost
    // a composition of the window. So the view is a window of its own, embedded here. Its
    // window is made only now that the engine's surface is in it, so it is never made anew
    // (which would leave the embedding holding a window that is gone).
    m_view->winId();
    QWidget *container = QWidget::createWindowContainer(m_view->windowHandle(), this);
    container->setObjectName(QStringLiteral("previewView"));
    container->setGeometry(m_viewPlace->geometry());
    m_view->resize(m_viewPlace->size());
    static_cast<QVBoxLayout *>(layout())->replaceWidget(m_viewPlace, container);
    delete m_viewPlace;
    m_viewPlace = nullptr;
    setFocusProxy(container);
    container->installEventFilter(this);
    if (QWindow *outer = window()->windowHandle())
        outer->installEventFilter(this);
    m_container = container;
    m_view->addActions(actions());
    m_view->show();
}

bool WebEnginePreview::holds(const QWidget *widget) const
{
    return PreviewWidget::holds(widget) || widget == m_view || m_view->isAncestorOf(widget);
}

void WebEnginePreview::actionEvent(QActionEvent *event)
{
    // The window's commands given to the preview reach the view's own window too, so their
    // keys act while the view has the focus.
    if (event->type() == QEvent::ActionAdded)
        m_view->addAction(event->action());
    else if (event->type() == QEvent::ActionRemoved)
        m_view->removeAction(event->action());
    PreviewWidget::actionEvent(event);
}

WebEnginePreview::~WebEnginePreview()
{
    // The page goes before its profile, and the profile before its interceptor and server.
    delete m_view;
    delete m_profile;
}

bool WebEnginePreview::eventFilter(QObject *watched, QEvent *event)
{
    // Keys for the view can come to its place in the main window rather than to its own
    // window: they go on to the widget of the view that has the focus.
    // A wheel turn the page has no use for (at the end of its scrolling) is sent on by the
    // engine to the window the view is embedded in, at the view's own coordinates, where it
    // would scroll whatever lies there in the main window: the source pane.
    if (watched->isWindowType())
        return (event->type() == QEvent::Wheel && !event->spontaneous()) ||
               PreviewWidget::eventFilter(watched, event);
    if (watched == m_container) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            if (QWidget *target = m_view->focusWidget()) {
                QCoreApplication::sendEvent(target, event);
                return true;
            }
            break;
        default:
            break;
        }
        return PreviewWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_view)
            watchInput(static_cast<QChildEvent *>(event)->child());
        break;
    case QEvent::MouseButtonPress: {
        // Ctrl+click asks where the element clicked comes from in the source; the page never
        // sees that click, so a link follows nothing.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            m_swallowClick = true;
            askSource(mouse->position());
            return true;
        }
        if (m_container)
            m_container->setFocus(Qt::MouseFocusReason);
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (m_swallowClick) {
            if (event->type() == QEvent::MouseButtonRelease)
                m_swallowClick = false;
            return true;
        }
        break;
    default:
        break;
    }
    return PreviewWidget::eventFilter(watched, event);
}

void WebEnginePreview::showMenu(const QPoint &position)
{
    // Only what does something for the author: the engine's own menu offers going back,
    // saving, new windows and the inspector, none of which the preview has.
    const QWebEngineContextMenuRequest *request = m_view->lastContextMenuRequest();
    auto *menu = new QMenu(m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString &text, QWebEnginePage::WebAction action) {
        menu->addAction(text, m_page, [this, action] { m_page->triggerAction(action); });
    };
    if (request && !request->selectedText().isEmpty())
        add(PreviewTexts::copy(), QWebEnginePage::Copy);
    if (request && request->linkUrl().isValid())
        add(PreviewTexts::copyLinkAddress(), QWebEnginePage::CopyLinkToClipboard);
    if (request && request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage)
        add(PreviewTexts::copyImage(), QWebEnginePage::CopyImageToClipboard);
    add(PreviewTexts::selectAll(), QWebEnginePage::SelectAll);
    menu->addSeparator();
    menu->addAction(PreviewTexts::reload(), this, &PreviewWidget::reloadRequested);
    menu->popup(m_view->mapToGlobal(position));
}

void WebEnginePreview::pageFilesChanged(const QHash<QString, QByteArray> &files)
{
    QStringList styles;
    QStringList images;
    bool other = false;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.value() == "style")
            styles << it.key();
        else if (it.value() == "image")
            images << it.key();
        else
            other = true;
    }
    if (other) {
        m_page->triggerAction(QWebEnginePage::Reload);
        return;
    }
    // Each link and image that names a changed file asks for it again, its attribute set to
    // what it was; one that nothing names (an imported sheet, a background) reloads the page.
    const QString script =
        QStringLiteral(
            "(function (styles, images) {"
            " function pathOf(u) { try { return decodeURIComponent(new URL(u, document.baseURI)"
            ".pathname); } catch (e) { return ''; } }"
            " function renew(selector, attribute, paths) { var missed = 0;"
            " paths.forEach(function (p) { var hit = false;"
            " document.querySelectorAll(selector).forEach(function (e) {"
            " if (pathOf(e.getAttribute(attribute)) === p) {"
            " e.setAttribute(attribute, e.getAttribute(attribute)); hit = true; } });"
            " if (!hit) ++missed; }); return missed; }"
            " return renew('link[href]', 'href', styles) + renew('img[src]', 'src', images);"
            "})(%1, %2)")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(styles)).toJson()),
                 QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(images)).toJson()));
    const QPointer<WebEnginePreview> self(this);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [self](const QVariant &missed) {
                              if (self && missed.toInt() != 0)
                                  self->m_page->triggerAction(QWebEnginePage::Reload);
                          });
}

void WebEnginePreview::watchInput(QObject *child)
{
    // The engine's surface, which takes the user's clicks and keys, is a child of the view.
    if (child->isWidgetType())
        child->installEventFilter(this);
}

void WebEnginePreview::navigate(const QString &localPath)
{
    m_text.reset();
    showFile(localPath);
}

void WebEnginePreview::refresh(const QString &localPath, const TextChange &change)
{
    m_morePending = change.morePending;
    if (m_attached && !change.reload && !m_loading && localPath == m_previewFile &&
        m_pageFile == m_watchedPage && m_sitePage.isEmpty()) {
        m_waiting.append(change);
        if (!m_changesSent)
            sendChanges();
        return;
    }
    applyChange(m_text, change);
    showFile(localPath);
}

void WebEnginePreview::askReady()
{
    const QPointer<WebEnginePreview> self(this);
    const quint64 generation = m_generation;
    // The document of this load, not one before it, which has the same address: not marked
    // as replaced, and its navigation started after the load was asked for.
    m_page->runJavaScript(QStringLiteral("document.readyState !== 'loading' && "
                                         "!window.larkspireReplaced && "
                                         "performance.timeOrigin >= %1")
                              .arg(m_loadStarted - kClockSlackMs),
                          QWebEngineScript::ApplicationWorld,
                          [self, generation](const QVariant &ready) {
                              if (!self || self->m_generation != generation ||
                                  !self->m_loading || !ready.toBool())
                                  return;
                              self->m_loading = false;
                              self->m_readyTimer.stop();
                              self->attach();
                          });
}

void WebEnginePreview::attach()
{
    // A page loaded while further refreshes were on their way may hold a text newer than the
    // one known here: the next refresh loads it again.
    if (!m_text || m_morePending || !m_sitePage.isEmpty())
        return;
    // The map is put into the page's world of the editor's own as the page is attached.
    m_page->runJavaScript(QStringLiteral("if (typeof larkspirePreview === 'undefined') {\n%1\n}\n"
                                         "larkspirePreview.attach(%2)")
                              .arg(m_mapScript, scriptString(*m_text)),
                          QWebEngineScript::ApplicationWorld);
    m_text.reset();
    m_attached = true;
    askOutline();
}

void WebEnginePreview::sendChanges()
{
    QStringList changes;
    for (const TextChange &change : std::as_const(m_waiting)) {
        changes << (change.whole ? scriptString(change.text)
                                 : QStringLiteral("[%1,%2,%3,%4]")
                                       .arg(change.start)
                                       .arg(change.removed)
                                       .arg(scriptString(change.text))
                                       .arg(change.length));
    }
    m_waiting.clear();
    m_changesSent = true;
    // A page that does not answer is checked as a load that does not finish is.
    m_probeTimer.stop();
    m_loadTimer.start(kLoadGraceMs);
    const QPointer<WebEnginePreview> self(this);
    const quint64 generation = m_generation;
    m_page->runJavaScript(QStringLiteral("larkspirePreview.update([%1])").arg(changes.join(u',')),
                          QWebEngineScript::ApplicationWorld,
                          [self, generation](const QVariant &reply) {
                              if (self && self->m_generation == generation)
                                  self->changesAnswered(reply);
                          });
}

void WebEnginePreview::changesAnswered(const QVariant &reply)
{
    m_changesSent = false;
    m_loadTimer.stop();
    m_probeTimer.stop();
    const QVariantMap answer = reply.toMap();
    if (answer.value(QStringLiteral("patched")).toBool()) {
        if (!m_waiting.isEmpty())
            sendChanges();
        askOutline();
        // What the changed page could not load is asked for a little later.
        m_lateLoadsTimer.start(kLateLoadsMs);
        return;
    }
    // The page is loaded anew, from the text the map had come to, and the changes since.
    if (answer.contains(QStringLiteral("source")))
        m_text = answer.value(QStringLiteral("source")).toString();
    else
        m_text.reset();
    for (const TextChange &change : std::as_const(m_waiting))
        applyChange(m_text, change);
    m_waiting.clear();
    showFile(m_previewFile);
}

void WebEnginePreview::outlineSource(qsizetype offset)
{
    m_bringIntoView = offset >= 0 && offset != m_outlined;
    m_outlined = offset;
    askOutline();
}

void WebEnginePreview::askOutline()
{
    if (!m_attached || m_outlined < 0 || m_loading) {
        m_outline->frame({}, {});
        return;
    }
    if (m_outlineAsked) {
        m_outlineAgain = true;
        return;
    }
    m_outlineAsked = true;
    const QPointer<WebEnginePreview> self(this);
    const quint64 generation = m_generation;
    m_page->runJavaScript(
        QStringLiteral("larkspirePreview.outline(%1, %2)")
            .arg(m_outlined)
            .arg(std::exchange(m_bringIntoView, false) ? QStringLiteral("true")
                                                        : QStringLiteral("false")),
        QWebEngineScript::ApplicationWorld, [self, generation](const QVariant &reply) {
            if (!self)
                return;
            self->m_outlineAsked = false;
            if (std::exchange(self->m_outlineAgain, false) || self->m_generation != generation) {
                self->askOutline();
                return;
            }
            const QVariantMap box = reply.toMap();
            // Elements a change made are placed once the page is parsed again, a moment later.
            if (box.value(QStringLiteral("again")).toBool())
                QTimer::singleShot(kOutlineAgainMs, self, &WebEnginePreview::askOutline);
            if (box.value(QStringLiteral("name")).toString().isEmpty() || self->m_outlined < 0) {
                self->m_outline->frame({}, {});
                return;
            }
            const qreal zoom = self->m_page->zoomFactor();
            self->m_outline->frame(QRectF(box.value(QStringLiteral("x")).toReal() * zoom,
                                          box.value(QStringLiteral("y")).toReal() * zoom,
                                          box.value(QStringLiteral("width")).toReal() * zoom,
                                          box.value(QStringLiteral("height")).toReal() * zoom),
                                   box.value(QStringLiteral("name")).toString());
        });
}

void WebEnginePreview::askSource(const QPointF &position)
{
    if (!m_attached)
        return;
    const QPointer<WebEnginePreview> self(this);
    const quint64 generation = m_generation;
    const qreal zoom = m_page->zoomFactor();
    m_page->runJavaScript(QStringLiteral("larkspirePreview.sourceAt(%1, %2)")
                              .arg(position.x() / zoom)
                              .arg(position.y() / zoom),
                          QWebEngineScript::ApplicationWorld,
                          [self, generation](const QVariant &reply) {
                              bool ok = false;
                              const qsizetype offset = reply.toLongLong(&ok);
                              if (self && self->m_generation == generation && ok && offset >= 0)
                                  emit self->sourceWanted(offset);
                          });
}

void WebEnginePreview::showFile(const QString &localPath)
{
    m_previewFile = localPath;
    m_attached = false;
    m_changesSent = false;
    m_waiting.clear();
    ++m_generation;
    m_outlineAsked = false;
    m_outline->frame({}, {});
    m_reloaded = false;
    m_dialogsNotShown = 0;
    m_notLoaded.clear();
    m_notLoadedFirst.clear();
    m_sitePage.clear();
    // A refresh of the same page (each key, with Auto Update) loads the same files: they stay
    // watched, rather than every watch being undone and made again on the window's thread.
    if (m_pageFile != m_watchedPage) {
        m_pageFiles->clear();
        m_watchedPage = m_pageFile;
    }
    showNoticeLine();
    if (!m_interceptor) {
        showNotice(PreviewTexts::noServer(m_serverError));
        return;
    }
    m_server->setFiles(m_previewFile, m_pageFile);
    m_shown = m_server->pageUrl();
    m_page->setShownPage(m_shown);
    load();
}

void WebEnginePreview::load()
{
    // Loading the same file URL again keeps the page's scroll position.
    m_loading = true;
    m_loadStarted = QDateTime::currentMSecsSinceEpoch();
    m_readyTimer.start();
    // The document shown now is marked, in the editor's own world, as one this load replaces.
    m_page->runJavaScript(QStringLiteral("window.larkspireReplaced = true"),
                          QWebEngineScript::ApplicationWorld);
    m_page->load(m_shown);
    m_probeTimer.stop();
    m_loadTimer.start(kLoadGraceMs);
}

void WebEnginePreview::setPageFile(const QString &path)
{
    m_pageFile = path;
}

QString WebEnginePreview::shownName(const QUrl &address) const
{
    if (!m_server->isOwn(address))
        return address.toDisplayString();
    // The server's addresses stand for the files on disk; a page without a file names them
    // as it wrote them, not under the editor's own folder it is shown from.
    const QString path = address.path(QUrl::FullyDecoded);
    const QString folder = m_previewFile.left(m_previewFile.lastIndexOf(u'/') + 1);
    if (m_pageFile.isEmpty() && !folder.isEmpty() && path.startsWith(folder))
        return path.mid(folder.size());
    return path;
}

void WebEnginePreview::notLoaded(const QUrl &address, const QString &reason)
{
    const QString line = PreviewTexts::notLoadedLine(shownName(address), reason);
    if (m_notLoaded.contains(line))
        return;
    m_notLoaded.insert(line);
    if (m_notLoadedFirst.size() < kListedLoads)
        m_notLoadedFirst.append(line);
    showNoticeLine();
}

void WebEnginePreview::askWhatFailed()
{
    const QPointer<WebEnginePreview> self(this);
    const QUrl shown = m_page->url();
    m_page->runJavaScript(
        // A page that ended before the watch was put in has nothing to say.
        QStringLiteral("typeof failedLoads === 'undefined' ? [] : failedLoads.splice(0)"),
        QWebEngineScript::ApplicationWorld, [self, shown](const QVariant &failed) {
            if (!self || self->m_page->url() != shown)
                return;
            for (const QVariant &address : failed.toList()) {
                const QUrl url(address.toString());
                // The server has said why for its own.
                if (!self->m_server->isOwn(url))
                    self->notLoaded(url, PreviewTexts::didNotLoad());
            }
        });
}

void WebEnginePreview::showNoticeLine()
{
    // One line above the view for what the page lacks, the first of the list where the pointer
    // rests, so the view keeps its room.
    QStringList lines;
    if (!m_sitePage.isEmpty())
        lines << PreviewTexts::sitePageShown(m_sitePage);
    if (m_dialogsNotShown > 0)
        lines << PreviewTexts::dialogsNotShown(m_dialogsNotShown);
    const int count = int(m_notLoaded.size());
    if (count > 0)
        lines << PreviewTexts::notLoaded(m_notLoadedFirst.first(), count - 1);
    QStringList listed = m_notLoadedFirst;
    if (count > listed.size())
        listed << PreviewTexts::moreNotLoaded(count - int(listed.size()));
    m_notice->setText(lines.join(u'\n'));
    m_notice->setToolTip(listed.join(u'\n'));
    m_notice->setVisible(!lines.isEmpty());
}

void WebEnginePreview::showNotice(const QString &text)
{
    m_loading = false;
    m_readyTimer.stop();
    m_attached = false;
    m_text.reset();
    ++m_generation;
    m_outline->frame({}, {});
    m_loadTimer.stop();
    m_probeTimer.stop();
    m_page->setHtml(QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><p>%1</p>")
                        .arg(text.toHtmlEscaped()));
}

void WebEnginePreview::setDefaultTextEncoding(const QString &encoding)
{
    m_page->settings()->setDefaultTextEncoding(encoding);
}

void WebEnginePreview::showPageDialog(const QString &text)
{
    m_dialogs.removeAll(nullptr);
    if (m_dialogs.size() < kShownDialogs) {
        auto *box = new QMessageBox(QMessageBox::Information, PreviewTexts::pageDialogTitle(), text,
                                    QMessageBox::Ok, window());
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Typing goes on in the source pane while a page greets every refresh.
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->show();
        m_dialogs.append(box);
        return;
    }
    ++m_dialogsNotShown;
    showNoticeLine();
}

void WebEnginePreview::probe()
{
    const quint64 id = ++m_probe;
    const QPointer<WebEnginePreview> self(this);
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                          [self, id](const QVariant &) {
                              if (self && self->m_probe == id)
                                  self->m_probeTimer.stop();
                          });
    m_probeTimer.start(kProbeGraceMs);
}

void WebEnginePreview::probeUnanswered()
{
    ++m_probe;
    const qint64 pid = m_page->renderProcessPid();
    if (pid <= 0) {
        load();
        return;
    }
    // The renderer runs only this view's pages: its profile is the view's own.
    m_ending = m_reloaded ? Ending::Stop : Ending::Reload;
    m_reloaded = true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    m_loadTimer.start(kLoadGraceMs);
}

void WebEnginePreview::rendererEnded()
{
    m_attached = false;
    m_changesSent = false;
    m_outlineAsked = false;
    m_waiting.clear();
    ++m_generation;
    m_outline->frame({}, {});
    m_loadTimer.stop();
    m_probeTimer.stop();
    const Ending ending = std::exchange(m_ending, Ending::None);
    if (ending == Ending::Reload)
        load();
    else
        showNotice(ending == Ending::Stop ? PreviewTexts::pageNotAnswering()
                                          : PreviewTexts::previewStopped());
}
