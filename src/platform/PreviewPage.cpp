#include "platform/PreviewPage.h"

#include <QCoreApplication>
#include <QWebEngineSettings>

namespace {

// A click leads to a navigation within this time, or the navigation is not the click's.
constexpr qint64 kClickLeadsWithinMs = 1000;

bool samePage(const QUrl &a, const QUrl &b)
{
    const auto bare = QUrl::RemoveQuery | QUrl::RemoveFragment;
    return a.adjusted(bare) == b.adjusted(bare);
}

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_clock.start();
}

bool PreviewPage::isExternal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
           scheme == QStringLiteral("mailto");
}

void PreviewPage::userActed()
{
    m_userClicks.append(m_clock.elapsed());
}

bool PreviewPage::takeUserClick()
{
    const qint64 now = m_clock.elapsed();
    while (!m_userClicks.isEmpty() && now - m_userClicks.first() > kClickLeadsWithinMs)
        m_userClicks.removeFirst();
    if (m_userClicks.isEmpty())
        return false;
    m_userClicks.removeFirst();
    return true;
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    const bool own = isSitePage && isSitePage(url);
    const bool clicked = type == NavigationTypeLinkClicked && takeUserClick();
    if (clicked && !own && isExternal(url)) {
        emit externalLinkClicked(url);
        return false;
    }
    // Frames load what they name, as in a browser; the engine and the profile keep them from
    // local files.
    if (!isMainFrame)
        return !url.isLocalFile();
    // The editor's own loads: the refresh and its notices.
    if (type == NavigationTypeTyped)
        return true;
    if (samePage(url, m_shown) || (clicked && own))
        return true;
    emit navigationRefused(url);
    return false;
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
