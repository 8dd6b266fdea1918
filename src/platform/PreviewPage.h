#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// The preview's page. It stays on the page a refresh shows: a script, a refresh or a form
// leads nowhere else, and only a link the user clicks may show another page of the site (until
// the next refresh) or, once per click, send a web or mail address to the desktop. The page's
// dialog boxes never wait for an answer, so a page can never hold up the editor.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

    // True for the addresses the desktop's browser or mail program opens.
    static bool isExternal(const QUrl &url);

    // The page the refresh shows, and which addresses are the site's own pages.
    void setShownPage(const QUrl &url) { m_shown = url; }
    std::function<bool(const QUrl &)> isSitePage;
    // The user clicked in the view, or pressed a key that follows a link.
    void userActed();

signals:
    void externalLinkClicked(const QUrl &url);
    // The page called alert(), confirm() or prompt() with text.
    void dialogRequested(const QString &text);
    // The page tried to go to url by itself, and stays where it is.
    void navigationRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    // True once for each of the user's recent clicks.
    bool takeUserClick();

    QUrl m_shown;
    QElapsedTimer m_clock;
    QList<qint64> m_userClicks; // when, on m_clock; not yet taken by a navigation
};
