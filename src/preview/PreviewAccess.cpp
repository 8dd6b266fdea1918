#include "preview/PreviewAccess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

bool isUnder(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == QStringLiteral("/"))
        return path.startsWith(u'/');
    return path.startsWith(folder) && (path.size() == folder.size() || path[folder.size()] == u'/');
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// What a page's own tags load; everything else is a script's read.
bool isTagLoad(const QByteArray &dest)
{
    static const QByteArray kinds[] = {"document", "iframe", "frame", "object", "embed", "style",
                                       "script",   "image",  "font",  "audio",  "video", "track"};
    for (const QByteArray &kind : kinds) {
        if (dest == kind)
            return true;
    }
    return false;
}

} // namespace

QString PreviewAccess::normalised(const QString &path)
{
    QStringList kept;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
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
    m_previewRoot = m_previewFile.isEmpty() ? QString() : parentOf(parentOf(m_previewFile));
}

void PreviewAccess::setPageFile(const QString &path)
{
    m_pageFile = path.isEmpty() ? QString() : normalised(path);
}

QString PreviewAccess::pagePath() const
{
    return m_pageFile.isEmpty() ? m_previewFile : m_pageFile;
}

bool PreviewAccess::isPrivate(const QString &path) const
{
    if (m_previewRoot.isEmpty() || m_previewRoot == QStringLiteral("/"))
        return false;
    if (isUnder(path, m_previewRoot))
        return true;
    // A link elsewhere may lead into the preview folders: judge where it leads.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realRoot = QFileInfo(m_previewRoot).canonicalFilePath();
    return !real.isEmpty() && isUnder(real, realRoot.isEmpty() ? m_previewRoot : realRoot);
}

PreviewAccess::Decision PreviewAccess::decide(const QString &requested, const QByteArray &dest,
                                              const QByteArray &mode) const
{
    if (!isTagLoad(dest))
        return {403, {}, tr("a script may not read local files"), false};
    // A CORS load of a local file from the page's opaque origin is refused, as a browser
    // refuses it for a page opened from disk; a font is the one such load a tag makes.
    const bool font = dest == QByteArrayLiteral("font");
    if (mode == QByteArrayLiteral("cors") && !font)
        return {403, {}, tr("a script may not read local files"), false};

    const QString path = normalised(requested);
    if (!pagePath().isEmpty() && path == pagePath())
        return {200, m_previewFile, {}, font};
    if (isPrivate(path))
        return {404, {}, tr("not found"), false};
    const QFileInfo info(path);
    if (!info.exists())
        return {404, {}, tr("not found"), false};
    if (info.isDir())
        return {404, {}, tr("a folder, not a file"), false};
    // Devices, pipes and sockets never end or never answer.
    if (!info.isFile())
        return {403, {}, tr("not a regular file"), false};
    if (!info.isReadable())
        return {403, {}, tr("not readable"), false};
    return {200, path, {}, font};
}
