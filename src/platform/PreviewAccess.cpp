#include "platform/PreviewAccess.h"

#include <QFileInfo>
#include <QStringList>

namespace {

bool isUnder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == QStringLiteral("/"))
        return path.startsWith(u'/');
    return path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/';
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList segments(const QString &path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QString PreviewAccess::normalised(const QString &path)
{
    QStringList kept;
    for (const QString &part : segments(path)) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return u'/' + kept.join(u'/');
}

void PreviewAccess::setPreviewFile(const QString &path)
{
    m_previewFile = path.isEmpty() ? QString() : normalised(path);
    m_previewFolder = m_previewFile.isEmpty() ? QString() : parentOf(m_previewFile);
}

void PreviewAccess::setPageFolder(const QString &folder)
{
    m_pageFolder = folder.isEmpty() ? QString() : normalised(folder);
}

QString PreviewAccess::mapped(const QString &path) const
{
    if (m_pageFolder.isEmpty() || m_previewFolder.isEmpty())
        return QString();
    const QStringList from = segments(m_previewFolder);
    const QStringList to = segments(path);
    qsizetype common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    const qsizetype climbs = from.size() - common;
    // Inside the preview folder: a reference into the page's folder. Above it, but below the
    // root: a reference that climbed out by "..", from the page's folder as from this one.
    // What lies beside the root's own folders is taken as an absolute reference, which is
    // what the browser made of every climb that reached the root.
    if (climbs > 0 && (common == 0 || isUnder(path, m_pageFolder)))
        return QString();
    QString relative;
    for (qsizetype i = 0; i < climbs; ++i)
        relative += QStringLiteral("../");
    relative += to.mid(common).join(u'/');
    const QString target = normalised(m_pageFolder + u'/' + relative);
    // An absolute reference that shares the top of its path with the preview folder (a
    // drive under /run/media, say) names a file that is there; the climb names none.
    if (climbs > 0 && !QFileInfo::exists(target) && QFileInfo::exists(path))
        return QString();
    return target;
}

bool PreviewAccess::inSiteFolder(const QString &path) const
{
    const QString site = m_pageFolder.isEmpty() ? m_previewFolder : m_pageFolder;
    if (site.isEmpty())
        return false;
    // Links inside the folder may point anywhere: judge where they lead.
    const QFileInfo siteInfo(site);
    const QString realSite = siteInfo.exists() ? siteInfo.canonicalFilePath() : site;
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : path;
    if (!isUnder(real, realSite))
        return false;
    // A page saved in the home folder must not frame the dot-folders that hold keys and
    // settings.
    for (const QString &part : segments(real.mid(realSite.size()))) {
        if (part.startsWith(u'.'))
            return false;
    }
    return true;
}

PreviewAccess::Decision PreviewAccess::decide(const QString &requested, Use use,
                                              bool redirected) const
{
    if (use == Use::ScriptRead)
        return {false, {}};
    const QString path = normalised(requested);
    if (!m_previewFile.isEmpty() && path == m_previewFile)
        return {true, {}};

    const QString target = redirected ? QString() : mapped(path);
    // Other editors' previews and anything else in the private folder stay private.
    if (target.isEmpty() && !m_previewFolder.isEmpty() &&
        isUnder(path, parentOf(m_previewFolder)) && !isUnder(path, m_previewFolder))
        return {false, {}};
    const QString file = target.isEmpty() ? path : target;
    if (use == Use::Frame && !inSiteFolder(file))
        return {false, {}};
    return {true, file == path ? QString() : file};
}
