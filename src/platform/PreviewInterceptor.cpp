#include "platform/PreviewInterceptor.h"

#include <QMutexLocker>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>

namespace {

PreviewAccess::Use useOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    using Info = QWebEngineUrlRequestInfo;
    using Use = PreviewAccess::Use;
    switch (type) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeNavigationPreloadMainFrame:
        return Use::Document;
    case Info::ResourceTypeStylesheet:
    case Info::ResourceTypeScript:
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFontResource:
    case Info::ResourceTypeMedia:
    case Info::ResourceTypeFavicon:
        return Use::Resource;
    case Info::ResourceTypeXhr:
    case Info::ResourceTypePing:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypeWebSocket:
        return Use::ScriptRead;
    default:
        // Frames, objects, workers and whatever Chromium does not name: documents or code
        // whose content a script could reach.
        return Use::Frame;
    }
}

} // namespace

void PreviewInterceptor::setPreviewFile(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_access.setPreviewFile(path);
}

void PreviewInterceptor::setPageFolder(const QString &folder)
{
    const QMutexLocker lock(&m_mutex);
    m_access.setPageFolder(folder);
}

void PreviewInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile())
        return;
    PreviewAccess::Decision decision;
    {
        const QMutexLocker lock(&m_mutex);
        const QString path = PreviewAccess::normalised(url.toLocalFile());
        // A redirect comes back here; what it leads to must not be mapped a second time.
        decision = m_access.decide(path, useOf(info.resourceType()), m_redirects.contains(path));
        if (!decision.path.isEmpty()) {
            if (m_redirects.size() > 4096)
                m_redirects.clear();
            m_redirects.insert(decision.path);
        }
    }
    if (!decision.allowed) {
        info.block(true);
        return;
    }
    if (!decision.path.isEmpty()) {
        QUrl target = QUrl::fromLocalFile(decision.path);
        target.setQuery(url.query());
        target.setFragment(url.fragment());
        info.redirect(target);
    }
}
