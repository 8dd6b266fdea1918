#pragma once

#include "platform/PreviewRules.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QUrl>

#include <memory>

class PreviewListener;

// The preview's pages, served over HTTP on the loopback address to the preview's own view,
// so that the browser engine treats each document as an origin of its own and keeps local
// files as unreadable to a page's scripts as for a page opened from disk. It runs on a
// thread of its own: no file it sends holds up the window.
//
// Nobody else may read a file through it. It holds the port on both loopback addresses,
// 127.0.0.1 and ::1, so no other program can listen where the view connects; it answers only
// requests that name its host, a name with a random part ("<random>.localhost"), and carry a
// second random token that the view's request interceptor adds and no page can see; any
// other request is closed unanswered. Every document it sends is sandboxed (scripts, forms
// and the page's dialogs, never the same origin, pop-ups or top navigation), and every file
// goes out with its type and nosniff. A peer holds little of it: a few dozen connections,
// a request of at most 64 KB of headers and an 8 KB target, sent within 10 s.
class PreviewServer : public QObject
{
    Q_OBJECT
public:
    // The most connections kept open; a new one closes the oldest idle one beyond it.
    static constexpr int kMaxConnections = 64;
    static constexpr qint64 kMaxHeaderBytes = 64 * 1024;
    static constexpr qint64 kMaxTargetBytes = 8 * 1024;
    static constexpr int kRequestTimeoutMs = 10000;

    // Serves what rules allow.
    explicit PreviewServer(std::unique_ptr<PreviewRules> rules, QObject *parent = nullptr);
    ~PreviewServer() override;

    // Starts listening; false with a reason when the loopback address cannot be had.
    bool start(QString *error);

    // The address the page is shown at, for the files set last.
    QUrl pageUrl() const;
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    // True for an address this server answers.
    bool isOwn(const QUrl &url) const;
    // The header every request to this server must carry, and its value.
    static QByteArray tokenHeader();
    QByteArray token() const { return m_token; }

    // The preview file, and the page's own file (empty for a page without one).
    void setFiles(const QString &previewFile, const QString &pageFile);

signals:
    // A request of the preview's page was refused or named nothing there; emitted on the
    // server's thread.
    void refused(const QUrl &address, const QString &reason);
    // A file was sent to a load of this kind (the browser's Sec-Fetch-Dest); emitted on the
    // server's thread.
    void served(const QString &file, const QByteArray &kind);

private:
    friend class PreviewListener;
    PreviewRules::Decision decide(const QString &path, const QByteArray &dest,
                                  const QByteArray &mode) const;

    const QByteArray m_token;
    const QString m_host;
    quint16 m_port = 0;
    mutable QMutex m_mutex; // the thread's requests read the files the window sets
    const std::unique_ptr<PreviewRules> m_rules;
    QThread m_thread;
    PreviewListener *m_listener = nullptr;
};
