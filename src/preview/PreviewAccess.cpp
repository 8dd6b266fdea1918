#include "preview/PreviewAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The largest page read to find its root; a page this large is a generated one.
constexpr qint64 kLargestScannedPage = 64 * 1024 * 1024;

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

QString commonFolder(QString a, const QString &b)
{
    while (!isUnder(b, a))
        a = parentOf(a);
    return a;
}

// True when a part of path below folder is hidden (".ssh", ".git", ".env", ...).
bool hiddenBelow(const QString &path, const QString &folder)
{
    const QString below = folder == QStringLiteral("/") ? path : path.mid(folder.size());
    for (const QString &part : below.split(u'/', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'.'))
            return true;
    }
    return false;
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

// True when a load of this kind may take a file of this type, as a browser with nosniff
// takes it. Documents, frames, objects and embeds take any type.
bool takes(const QByteArray &dest, const QByteArray &type)
{
    if (dest == "style")
        return type == "text/css";
    if (dest == "script")
        return type.contains("javascript") || type.contains("ecmascript");
    if (dest == "image")
        return type.startsWith("image/");
    if (dest == "font")
        return type.startsWith("font/") || type.contains("font") ||
               type == "application/vnd.ms-fontobject";
    if (dest == "audio" || dest == "video")
        return type.startsWith("audio/") || type.startsWith("video/") || type == "application/ogg";
    if (dest == "track")
        return type == "text/vtt";
    return true;
}

QByteArray typeOf(const QString &file)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArray() : type.name().toLatin1();
}

QString stateFolder(const QString &home)
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return (state.startsWith(u'/') ? state : home + QStringLiteral("/.local/state")) +
           QStringLiteral("/larkspire");
}

} // namespace

PreviewAccess::PreviewAccess(QString home)
    : m_home(normalised(home.isEmpty() ? QDir::homePath() : home))
{
    m_private << stateFolder(m_home)
              << normalised(
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/Larkspire"));
}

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

void PreviewAccess::setFiles(const QString &previewFile, const QString &pageFile)
{
    m_previewFile = previewFile.isEmpty() ? QString() : normalised(previewFile);
    m_pageFile = pageFile.isEmpty() ? QString() : normalised(pageFile);
    m_root.clear();
    // The folder holding every editor's preview folder.
    m_previewRoot = m_previewFile.isEmpty() ? QString() : parentOf(parentOf(m_previewFile));
}

QString PreviewAccess::pagePath() const
{
    return m_pageFile.isEmpty() ? m_previewFile : m_pageFile;
}

bool PreviewAccess::mayWidenTo(const QString &folder) const
{
    return folder != QStringLiteral("/") && !isUnder(m_home, folder);
}

QStringList PreviewAccess::climbingReferences(const QString &text, const QString &pageFolder)
{
    // Values of the attributes that load files, url() and @import that start with "/" or
    // "..": the only references that can name a file outside the page's folder.
    static const QRegularExpression reference(
        QStringLiteral(R"((?:\b(?:src|href|srcset|poster|data|background)\s*=\s*["']?)"
                       R"(|\burl\(\s*["']?|@import\s+["'])((?:\.\.|/)[^"'\s>)?#]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList paths;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QString value = it.next().captured(1);
        if (value.startsWith(QStringLiteral("//")))
            continue; // another host
        const QString decoded = QUrl::fromPercentEncoding(value.toUtf8());
        paths << normalised(decoded.startsWith(u'/') ? decoded : pageFolder + u'/' + decoded);
    }
    return paths;
}

QString PreviewAccess::siteRoot() const
{
    if (!m_root.isEmpty() || pagePath().isEmpty())
        return m_root;
    const QString folder = parentOf(pagePath());
    m_root = folder;
    // A page without a file has only itself: its folder is the editor's own.
    if (m_pageFile.isEmpty())
        return m_root;
    QFile page(m_previewFile);
    if (!page.open(QIODevice::ReadOnly) || page.size() > kLargestScannedPage)
        return m_root;
    const QString text = QString::fromUtf8(page.readAll());
    for (const QString &path : climbingReferences(text, folder)) {
        const QString common = commonFolder(folder, parentOf(path));
        if (common.size() < m_root.size() && mayWidenTo(common))
            m_root = common;
    }
    return m_root;
}

bool PreviewAccess::isPrivate(const QString &path) const
{
    for (const QString &folder : m_private) {
        if (isUnder(path, folder))
            return true;
    }
    return m_previewRoot.size() > 1 && isUnder(path, m_previewRoot);
}

PreviewAccess::Decision PreviewAccess::decide(const QString &requested, const QByteArray &dest,
                                              const QByteArray &mode) const
{
    const auto refuse = [](const QString &reason) { return Decision{false, {}, {}, reason}; };
    if (!isTagLoad(dest))
        return refuse(tr("a script may not read local files"));
    const bool cors = mode == QByteArrayLiteral("cors");

    const QString path = normalised(requested);
    if (!pagePath().isEmpty() && path == pagePath())
        return {true, m_previewFile, typeOf(m_previewFile), {}, cors};
    // The page's own folder needs no look at the page; only a file outside it asks how far
    // the page's references reach.
    const QString folder = parentOf(pagePath());
    const QString root = isUnder(path, folder) ? folder : siteRoot();
    if (!isUnder(path, root) || path == root)
        return refuse(tr("outside the site's folder %1").arg(root));
    if (hiddenBelow(path, root))
        return refuse(tr("a hidden file or folder"));
    if (isPrivate(path))
        return refuse(tr("not found"));
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(tr("not found"));
    if (info.isDir())
        return refuse(tr("a folder, not a file"));
    // Devices, pipes and sockets never end or never answer.
    if (!info.isFile())
        return refuse(tr("not a regular file"));
    // A link is judged by where it leads.
    const QString real = info.canonicalFilePath();
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (!isUnder(real, realRoot) || hiddenBelow(real, realRoot) || isPrivate(real))
        return refuse(tr("a link that leads outside the site's folder"));
    if (!info.isReadable())
        return refuse(tr("not readable"));
    QByteArray type = typeOf(path);
    const bool document = dest == "document" || dest == "iframe" || dest == "frame" ||
                          dest == "object" || dest == "embed";
    if (type.isEmpty() && document)
        type = QByteArrayLiteral("text/plain");
    if (type.isEmpty() || !takes(dest, type))
        return refuse(tr("a file of type %1 cannot be loaded as %2")
                          .arg(type.isEmpty() ? tr("unknown") : QString::fromLatin1(type),
                               QString::fromLatin1(dest)));
    return {true, path, type, {}, cors};
}
