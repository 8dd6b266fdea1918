#pragma once

#include "platform/PreviewAccess.h"

#include <QMutex>
#include <QSet>
#include <QWebEngineUrlRequestInterceptor>

// Applies PreviewAccess to every local file the preview's profile loads.
class PreviewInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setPreviewFile(const QString &path);
    void setPageFolder(const QString &folder);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QMutex m_mutex; // Chromium may call from a thread of its own
    PreviewAccess m_access;
    QSet<QString> m_redirects; // the files requests were sent on to
};
