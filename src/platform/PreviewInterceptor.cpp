#include "platform/PreviewInterceptor.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

#include <utility>

PreviewInterceptor::PreviewInterceptor(QString host, int port, QByteArray header,
                                       QByteArray token, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_host(std::move(host)), m_port(port),
      m_header(std::move(header)), m_token(std::move(token))
{
}

void PreviewInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (url.isLocalFile()) {
        info.block(true);
        return;
    }
    // Called on Chromium's own thread: only the constants set at construction are read. The
    // token goes to the server's own port only, never to whatever else listens on the host.
    if (url.scheme() == QStringLiteral("http") && url.host() == m_host && url.port(80) == m_port)
        info.setHttpHeader(m_header, m_token);
}
