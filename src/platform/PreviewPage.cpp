#include "platform/PreviewPage.h"

#include <QCoreApplication>
#include <QWebEngineSettings>

namespace {

// The page a link with a target opens: it hands its address on and is gone.
class LinkCatcher : public QWebEnginePage
{
public:
    LinkCatcher(QWebEngineProfile *profile, PreviewPage *opener)
        : QWebEnginePage(profile, opener), m_opener(opener)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        if (PreviewPage::isExternal(url))
            emit m_opener->externalLinkClicked(url);
        deleteLater();
        return false;
    }

private:
    PreviewPage *m_opener;
};

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // Windows open only from a click, never from a script on its own.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

bool PreviewPage::isExternal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
           scheme == QStringLiteral("mailto");
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked && isExternal(url)) {
        emit externalLinkClicked(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *PreviewPage::createWindow(WebWindowType)
{
    return new LinkCatcher(profile(), this);
}

void PreviewPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    emit dialogRequested(msg);
}

bool PreviewPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    // Leaving the page (a refresh) is asked through here too; it always goes ahead.
    if (msg == QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes "
                                           "that you made may not be saved."))
        return true;
    emit dialogRequested(msg);
    return false;
}

bool PreviewPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &, QString *)
{
    emit dialogRequested(msg);
    return false;
}
