#pragma once

#include <QElapsedTimer>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

// The preview's page. It stays on the page a refresh shows: a script, a refresh or a form
// leads nowhere else. Only the user's own click (or Enter) on a link leaves it, seen from a
// world of the editor's own that the page's scripts cannot reach: once per click, a link to
// another page of the site shows that page (until the next refresh), and a web or mail
// address goes to the desktop. The page's dialog boxes never wait for an answer, so a page can
// never hold up the editor.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

    // True for the addresses the desktop's browser or mail program opens.
    static bool isExternal(const QUrl &url);
    // A mail address with only its recipients, subject and body: nothing that makes the mail
    // program attach a file or do anything else.
    static QUrl keptMailto(const QUrl &url);

    // The page the refresh shows, and which addresses are the site's own pages.
    void setShownPage(const QUrl &url) { m_shown = url; }
    std::function<bool(const QUrl &)> isSitePage;

    enum class Refusal
    {
        ByItself, // a script, a refresh, or a click on something that is not a link
        Form,     // a form was sent
    };

signals:
    void externalLinkClicked(const QUrl &url);
    // The user clicked a link to another page of the site, which the view now shows.
    void sitePageOpened(const QUrl &url);
    // The page called alert(), confirm() or prompt() with text.
    void dialogRequested(const QString &text);
    // The page tried to go to url, and stays where it is.
    void navigationRefused(const QUrl &url, PreviewPage::Refusal why);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    // Follows url when the user has just clicked a link to it; otherwise says it was refused.
    void followIfClicked(const QUrl &url, bool byClick);

    QUrl m_shown;
    QUrl m_followed; // the link the user clicked last, and how long ago
    QElapsedTimer m_sinceFollowed;
};
