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
// Nobody else may read a file through it: it listens on 127.0.0.1 only, on a port the
// system picks, under a host name with a random part ("<random>.localhost", which the engine
// takes as the loopback address itself), and it answers only requests that name that host
// and carry a second random token that the view's request interceptor adds and no page can
// see. Every document it sends is sandboxed (scripts, forms and the page's dialogs, never the
// same origin, pop-ups or top navigation).
class PreviewServer : public QObject
{
    Q_OBJECT
public:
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
