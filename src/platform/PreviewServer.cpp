#include "platform/PreviewServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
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

// What a connection has sent of the request it is on, and the time it has left.
class RequestWatch : public QObject
{
public:
    explicit RequestWatch(QTcpSocket *socket) : QObject(socket)
    {
        setObjectName(name());
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, socket, &QAbstractSocket::abort);
        // A connection that asks nothing in time is closed too.
        m_deadline.start(PreviewServer::kRequestTimeoutMs);
    }
    // Bytes have come; false once the request is larger than any of the view's.
    bool received(qint64 bytes)
    {
        if (!m_deadline.isActive())
            m_deadline.start(PreviewServer::kRequestTimeoutMs);
        m_received += bytes;
        return m_received <= PreviewServer::kMaxHeaderBytes + PreviewServer::kMaxTargetBytes;
    }
    void answered()
    {
        m_received = 0;
        m_deadline.stop();
    }
    // Between requests, or before the first: nothing of a request is waiting for an answer.
    bool idle() const { return m_received == 0; }

    static QString name() { return QStringLiteral("requestWatch"); }
    static RequestWatch *of(const QTcpSocket *socket)
    {
        return static_cast<RequestWatch *>(
            socket->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }

private:
    qint64 m_received = 0;
    QTimer m_deadline;
};

// Closes a connection once the call that found it wanting has returned.
void closeSoon(QTcpSocket *socket)
{
    QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
}

// Hands each connection to the HTTP side with its watch, keeping the number open bounded.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(QList<QPointer<QTcpSocket>> &open, QObject *parent)
        : QTcpServer(parent), m_open(open)
    {
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        m_open.removeAll(nullptr);
        if (m_open.size() >= PreviewServer::kMaxConnections) {
            // The oldest idle connection goes, or the oldest of all when none is idle.
            QTcpSocket *victim = m_open.first();
            for (const QPointer<QTcpSocket> &s : std::as_const(m_open)) {
                if (RequestWatch::of(s)->idle()) {
                    victim = s;
                    break;
                }
            }
            m_open.removeOne(victim);
            victim->abort();
        }
        m_open.append(socket);
        // The socket buffers a request whole until it is complete: a little above the
        // largest request taken, so an oversized one is seen at once.
        socket->setReadBufferSize(PreviewServer::kMaxHeaderBytes + PreviewServer::kMaxTargetBytes +
                                  16 * 1024);
        auto *watch = new RequestWatch(socket);
        // Connected before the HTTP side's, so it sees each piece before it is parsed.
        connect(socket, &QTcpSocket::readyRead, watch, [socket, watch] {
            if (!watch->received(socket->bytesAvailable()))
                closeSoon(socket);
        });
        addPendingConnection(socket);
    }

private:
    QList<QPointer<QTcpSocket>> &m_open;
};

} // namespace

// The HTTP side, living on the server's thread.
class PreviewListener : public QAbstractHttpServer
{
public:
    explicit PreviewListener(PreviewServer &server) : m_server(server) {}

    // Listens on both loopback addresses at one port; 0 when none can be had.
    quint16 listenOnLoopback()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            auto *v4 = new GuardedTcpServer(m_open, this);
            if (!v4->listen(QHostAddress::LocalHost, 0)) {
                delete v4;
                return 0;
            }
            const quint16 port = v4->serverPort();
            auto *v6 = new GuardedTcpServer(m_open, this);
            if (v6->listen(QHostAddress::LocalHostIPv6, port)) {
                bind(v4);
                bind(v6);
                return port;
            }
            const QAbstractSocket::SocketError error = v6->serverError();
            delete v6;
            // Where the system has no ::1, nobody can listen there either.
            if (error != QAbstractSocket::AddressInUseError) {
                bind(v4);
                return port;
            }
            // Someone holds this port on ::1: another one.
            delete v4;
        }
        return 0;
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        if (RequestWatch *watch = RequestWatch::of(socket))
            watch->answered();
        answer(request, socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override
    {
        closeSoon(socket);
    }

private:
    void answer(const QHttpServerRequest &request, QTcpSocket *socket)
    {
        const QByteArray host =
            m_server.m_host.toLatin1() + ':' + QByteArray::number(m_server.m_port);
        // A request from anywhere but the preview's view (another user, a page in a browser,
        // a name rebound to the loopback address) is closed unanswered.
        if (request.value("Host").toLower() != host ||
            request.url().toEncoded().size() > PreviewServer::kMaxTargetBytes) {
            closeSoon(socket);
            return;
        }
        // A CORS load (a font, a module script, a crossorigin image) makes the engine ask
        // first, for the view's token; the question carries no token and is told nothing but
        // that the token may come.
        if (request.method() == QHttpServerRequest::Method::Options &&
            request.value("Access-Control-Request-Method") == "GET") {
            makeResponder(request, socket)
                .write({{"Access-Control-Allow-Origin", "*"},
                        {"Access-Control-Allow-Methods", "GET"},
                        {"Access-Control-Allow-Headers", PreviewServer::tokenHeader()}},
                       Status::NoContent);
            return;
        }
        if (request.value(PreviewServer::tokenHeader()) != m_server.m_token) {
            closeSoon(socket);
            return;
        }
        QHttpServerResponder responder = makeResponder(request, socket);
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
        // A refused file and a missing one get the same answer: a page cannot tell them apart.
        if (!decision.served) {
            refuse(std::move(responder), address, Status::NotFound, decision.reason);
            return;
        }
        auto *file = new QFile(decision.file);
        if (!file->open(QIODevice::ReadOnly)) {
            const QString reason = file->errorString();
            delete file;
            refuse(std::move(responder), address, Status::NotFound, reason);
            return;
        }
        emit m_server.served(decision.file, request.value("Sec-Fetch-Dest"));
        // The responder takes the file and sends it a piece at a time.
        if (decision.anyOrigin)
            responder.write(file,
                            {{"Content-Type", decision.type},
                             {"X-Content-Type-Options", "nosniff"},
                             {"Content-Security-Policy", kSandbox},
                             {"Cache-Control", "no-store"},
                             {"Access-Control-Allow-Origin", "*"}},
                            Status::Ok);
        else
            responder.write(file,
                            {{"Content-Type", decision.type},
                             {"X-Content-Type-Options", "nosniff"},
                             {"Content-Security-Policy", kSandbox},
                             {"Cache-Control", "no-store"},
                             {"Referrer-Policy", "no-referrer"}},
                            Status::Ok);
    }

    void refuse(QHttpServerResponder &&responder, const QUrl &address, Status status,
                const QString &reason)
    {
        responder.write(QByteArray(),
                        {{"Content-Security-Policy", kSandbox},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Cache-Control", "no-store"}},
                        status);
        emit m_server.refused(address, reason);
    }

    PreviewServer &m_server;
    QList<QPointer<QTcpSocket>> m_open; // oldest first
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
        m_listener, [this, &port] { port = m_listener->listenOnLoopback(); },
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
