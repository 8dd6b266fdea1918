#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// Marks the preview view's requests to its local server as its own, with a token no page
// can see, and refuses every file: address: local files reach the page only through the
// server.
class PreviewInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    PreviewInterceptor(QString host, int port, QByteArray header, QByteArray token,
                       QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const QString m_host;
    const int m_port;
    const QByteArray m_header;
    const QByteArray m_token;
};
