#include "platform/PreviewPage.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStringList>
#include <QStyleHints>
#include <QUrlQuery>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

// A click leads to a navigation within this time, or the navigation is not the click's.
constexpr int kClickLeadsWithinMs = 1000;

// Runs in the editor's own world, which the page's scripts cannot reach, first of all the
// page's listeners: notes each link the user clicks (or takes with Enter), once per click:
// the second click of a double click is not another.
const char kLinkWatch[] = R"(
var clickedLinks = [];
addEventListener('click', function (e) {
  if (!e.isTrusted || e.detail > 1 || e.button !== 0) return;
  var path = e.composedPath();
  for (var i = 0; i < path.length; ++i) {
    var n = path[i];
    if (n.localName !== 'a' && n.localName !== 'area') continue;
    if (!n.hasAttribute('href')) return;
    var href = typeof n.href === 'string' ? n.href
                                          : new URL(n.href.baseVal, document.baseURI).href;
    clickedLinks.push([href, Date.now()]);
    return;
  }
}, true);
)";

// True, once, when the user clicked a link to url within the time a click leads.
QString takeClickedLink(const QUrl &url)
{
    const QByteArray quoted =
        QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function (to) {"
                          " if (typeof clickedLinks === 'undefined') return false;"
                          " var now = Date.now();"
                          " clickedLinks = clickedLinks.filter(function (c) {"
                          " return now - c[1] < %1; });"
                          " for (var i = 0; i < clickedLinks.length; ++i) {"
                          " var href; try { href = new URL(clickedLinks[i][0]).href; }"
                          " catch (e) { continue; }"
                          " if (href === to) { clickedLinks.splice(i, 1); return true; } }"
                          " return false; })(new URL(%2[0]).href)")
        .arg(kClickLeadsWithinMs)
        .arg(QString::fromUtf8(quoted));
}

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
    QWebEngineScript watch;
    watch.setSourceCode(QString::fromLatin1(kLinkWatch));
    watch.setWorldId(QWebEngineScript::ApplicationWorld);
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setRunsOnSubFrames(false);
    scripts().insert(watch);
}

bool PreviewPage::isExternal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
           scheme == QStringLiteral("mailto");
}

QUrl PreviewPage::keptMailto(const QUrl &url)
{
    static const QStringList kept = {QStringLiteral("to"), QStringLiteral("cc"),
                                     QStringLiteral("bcc"), QStringLiteral("subject"),
                                     QStringLiteral("body")};
    QUrlQuery query;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        if (kept.contains(key.toLower()))
            query.addQueryItem(key, value);
    }
    QUrl result = url;
    result.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded),
                    QUrl::StrictMode);
    return result;
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames load what they name, as in a browser; the engine and the profile keep them from
    // local files.
    if (!isMainFrame)
        return !url.isLocalFile();
    // The editor's own loads: the refresh, its notices and the site's pages the user chose.
    if (type == NavigationTypeTyped)
        return true;
    if (samePage(url, m_shown) || samePage(url, this->url()))
        return true;
    if (type == NavigationTypeFormSubmitted) {
        emit navigationRefused(url, Refusal::Form);
        return false;
    }
    // Whether the user clicked a link to url is known in the editor's own world only; the
    // navigation waits for nothing, and is made anew when it was the user's.
    const QPointer<PreviewPage> self(this);
    runJavaScript(takeClickedLink(url), QWebEngineScript::ApplicationWorld,
                  [self, url](const QVariant &clicked) {
                      if (self)
                          self->followIfClicked(url, clicked.toBool());
                  });
    return false;
}

void PreviewPage::followIfClicked(const QUrl &url, bool byClick)
{
    // The second click of a double click leads where the first went: one opening, and
    // nothing to say of the second.
    const bool again = url == m_followed && m_sinceFollowed.isValid() &&
                       m_sinceFollowed.elapsed() <
                           std::max(kClickLeadsWithinMs,
                                    QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (again)
        return;
    if (byClick) {
        m_followed = url;
        m_sinceFollowed.start();
    }
    if (byClick && isSitePage && isSitePage(url)) {
        load(url);
        emit sitePageOpened(url);
    } else if (byClick && isExternal(url)) {
        emit externalLinkClicked(url.scheme() == QStringLiteral("mailto") ? keptMailto(url) : url);
    } else {
        emit navigationRefused(url, Refusal::ByItself);
    }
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
