#pragma once

#include <QWebEnginePage>

// The preview's page: links to the web and to mail go to the desktop, and the page's
// dialog boxes never wait for an answer, so a page can never hold up the editor.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);

    // True for the addresses the desktop's browser or mail program opens.
    static bool isExternal(const QUrl &url);

signals:
    void externalLinkClicked(const QUrl &url);
    // The page called alert(), confirm() or prompt() with text.
    void dialogRequested(const QString &text);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;
};
