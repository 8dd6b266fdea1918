#include "platform/PreviewServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QMimeDatabase>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

namespace {

using Status = QHttpServerResponder::StatusCode;

QByteArray randomHex()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

const QByteArray kSandbox = QByteArrayLiteral("sandbox allow-scripts allow-forms allow-modals");

// The type by the file's name, as a browser takes it for a file from disk; none when the
// name says nothing, so the engine looks at the bytes as it does for a file.
QByteArray typeOf(const QString &file)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArray() : type.name().toLatin1();
}

} // namespace

// The HTTP side, living on the server's thread.
class PreviewListener : public QAbstractHttpServer
{
public:
    explicit PreviewListener(PreviewServer &server) : m_server(server) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        answer(request, makeResponder(request, socket));
        return true;
    }
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(Status::NotFound);
    }

private:
    void answer(const QHttpServerRequest &request, QHttpServerResponder &&responder)
    {
        const QByteArray host =
            m_server.m_host.toLatin1() + ':' + QByteArray::number(m_server.m_port);
        // A request from anywhere but the preview's view (another user, a page in a browser,
        // a name rebound to the loopback address) learns nothing, not even what is there.
        if (request.value("Host").toLower() != host) {
            responder.write(Status::NotFound);
            return;
        }
        // A font is a CORS load, and the view's token makes the engine ask first; the
        // question carries no token and is told nothing but that the token may come.
        if (request.method() == QHttpServerRequest::Method::Options &&
            request.value("Access-Control-Request-Method") == "GET") {
            responder.write({{"Access-Control-Allow-Origin", "*"},
                             {"Access-Control-Allow-Methods", "GET"},
                             {"Access-Control-Allow-Headers", PreviewServer::tokenHeader()}},
                            Status::NoContent);
            return;
        }
        if (request.value(PreviewServer::tokenHeader()) != m_server.m_token) {
            responder.write(Status::NotFound);
            return;
        }
        const QUrl address = request.url();
        if (request.method() != QHttpServerRequest::Method::Get) {
            refuse(std::move(responder), address, Status::MethodNotAllowed,
                   QCoreApplication::translate("PreviewAccess", "a page of files takes no "
                                                                "data sent to it"));
            return;
        }
        const PreviewRules::Decision decision =
            m_server.decide(address.path(QUrl::FullyDecoded), request.value("Sec-Fetch-Dest"),
                            request.value("Sec-Fetch-Mode"));
        if (decision.status != 200) {
            refuse(std::move(responder), address, Status(decision.status), decision.reason);
            return;
        }
        auto *file = new QFile(decision.file);
        if (!file->open(QIODevice::ReadOnly)) {
            const QString reason = file->errorString();
            delete file;
            refuse(std::move(responder), address, Status::NotFound, reason);
            return;
        }
        const QByteArray type = typeOf(decision.file);
        // The responder takes the file and sends it a piece at a time.
        if (decision.anyOrigin)
            responder.write(file,
                            {{"Content-Type", type.isEmpty() ? "application/octet-stream" : type},
                             {"Content-Security-Policy", kSandbox},
                             {"Cache-Control", "no-store"},
                             {"Access-Control-Allow-Origin", "*"}},
                            Status::Ok);
        else if (type.isEmpty())
            responder.write(file,
                            {{"Content-Security-Policy", kSandbox},
                             {"Cache-Control", "no-store"},
                             {"Referrer-Policy", "no-referrer"}},
                            Status::Ok);
        else
            responder.write(file,
                            {{"Content-Type", type},
                             {"Content-Security-Policy", kSandbox},
                             {"Cache-Control", "no-store"},
                             {"Referrer-Policy", "no-referrer"}},
                            Status::Ok);
    }

    void refuse(QHttpServerResponder &&responder, const QUrl &address, Status status,
                const QString &reason)
    {
        responder.write(QByteArray(), {{"Content-Security-Policy", kSandbox}}, status);
        emit m_server.refused(address, reason);
    }

    PreviewServer &m_server;
};

PreviewServer::PreviewServer(std::unique_ptr<PreviewRules> rules, QObject *parent)
    : QObject(parent), m_token(randomHex()),
      m_host(QString::fromLatin1(randomHex()) + QStringLiteral(".localhost")),
      m_rules(std::move(rules))
{
    m_thread.setObjectName(QStringLiteral("preview server"));
}

PreviewServer::~PreviewServer()
{
    if (m_listener) {
        QMetaObject::invokeMethod(m_listener, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
    }
}

QByteArray PreviewServer::tokenHeader()
{
    return QByteArrayLiteral("X-Larkspire-Preview");
}

bool PreviewServer::start(QString *error)
{
    m_listener = new PreviewListener(*this);
    m_listener->moveToThread(&m_thread);
    m_thread.start();
    quint16 port = 0;
    QMetaObject::invokeMethod(
        m_listener, [this, &port] { port = m_listener->listen(QHostAddress::LocalHost, 0); },
        Qt::BlockingQueuedConnection);
    m_port = port;
    if (port == 0 && error)
        *error = QCoreApplication::translate("PreviewAccess",
                                             "the loopback address 127.0.0.1 cannot be used");
    return port != 0;
}

QUrl PreviewServer::pageUrl() const
{
    QString path;
    {
        const QMutexLocker lock(&m_mutex);
        path = m_rules->pagePath();
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_port);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

bool PreviewServer::isOwn(const QUrl &url) const
{
    return url.scheme() == QStringLiteral("http") && url.host() == m_host && url.port() == m_port;
}

void PreviewServer::setFiles(const QString &previewFile, const QString &pageFile)
{
    const QMutexLocker lock(&m_mutex);
    m_rules->setFiles(previewFile, pageFile);
}

PreviewRules::Decision PreviewServer::decide(const QString &path, const QByteArray &dest,
                                             const QByteArray &mode) const
{
    const QMutexLocker lock(&m_mutex);
    return m_rules->decide(path, dest, mode);
}
