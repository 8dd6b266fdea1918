#include "platform/WebEnginePreview.h"

#include "platform/PreviewInterceptor.h"
#include "platform/PreviewPage.h"
#include "platform/PreviewTexts.h"

#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <signal.h>
#include <utility>

namespace {

// Dialog boxes of the page open at once; more are counted in the notice line instead.
constexpr int kShownDialogs = 3;
constexpr int kLoadGraceMs = 2000;
constexpr int kProbeGraceMs = 3000;

} // namespace

WebEnginePreview::WebEnginePreview(QWidget *parent)
    : PreviewWidget(parent), m_interceptor(new PreviewInterceptor(this)),
      m_profile(new QWebEngineProfile(this)), m_view(new QWebEngineView(this)),
      m_notice(new QLabel(this))
{
    m_profile->setUrlRequestInterceptor(m_interceptor);
    m_page = new PreviewPage(m_profile, m_view);
    m_view->setPage(m_page);
    // Local pages load their local files; the interceptor decides which.
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    m_page->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));

    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_notice);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);

    connect(m_page, &PreviewPage::externalLinkClicked, this, &PreviewWidget::externalLinkClicked);
    connect(m_page, &PreviewPage::dialogRequested, this, &WebEnginePreview::showPageDialog);
    // A load cut short (by a renderer ended, or by the next refresh) says nothing of the
    // load that follows it.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok)
            return;
        m_loadTimer.stop();
        m_probeTimer.stop();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            &WebEnginePreview::rendererEnded);
    m_loadTimer.setSingleShot(true);
    m_probeTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &WebEnginePreview::probe);
    connect(&m_probeTimer, &QTimer::timeout, this, &WebEnginePreview::probeUnanswered);
}

WebEnginePreview::~WebEnginePreview()
{
    // The page goes before its profile, and the profile before its interceptor.
    delete m_view;
    delete m_profile;
}

void WebEnginePreview::navigate(const QString &localPath)
{
    m_interceptor->setPreviewFile(localPath);
    m_shown = QUrl::fromLocalFile(localPath);
    m_reloaded = false;
    m_dialogsNotShown = 0;
    m_notice->hide();
    load();
}

void WebEnginePreview::load()
{
    // Loading the same file URL again keeps the page's scroll position.
    m_page->load(m_shown);
    m_probeTimer.stop();
    m_loadTimer.start(kLoadGraceMs);
}

void WebEnginePreview::setPageFolder(const QString &folder)
{
    m_interceptor->setPageFolder(folder);
}

void WebEnginePreview::showNotice(const QString &text)
{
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
    m_notice->setText(PreviewTexts::dialogsNotShown(m_dialogsNotShown));
    m_notice->show();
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
    m_loadTimer.stop();
    m_probeTimer.stop();
    const Ending ending = std::exchange(m_ending, Ending::None);
    if (ending == Ending::Reload)
        load();
    else
        showNotice(ending == Ending::Stop ? PreviewTexts::pageNotAnswering()
                                          : PreviewTexts::previewStopped());
}
