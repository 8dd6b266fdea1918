/*
 * Finds a private per-user folder for the preview page and writes the page there with POSIX calls.
 * The constructor tries the given folder, then one under the runtime location, and falls back to
 * an owned QTemporaryDir that lives as long as the object. An empty m_path means no folder could
 * be had, and every write then fails.
 */
#include "app/PreviewFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes folder a private directory of ours; false when it is something else.
bool ensurePrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {
    };
    // lstat rejects a link put in place of the folder, and the folder must belong to the effective
    // user. Wrong mode bits on such a folder are narrowed by chmod rather than refused.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PreviewFile::PreviewFile(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            dir = runtime + QStringLiteral("/larkspire");
    }
    if (dir.isEmpty() || !ensurePrivateFolder(dir)) {
        m_fallback =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/larkspire-XXXXXX"));
        if (!m_fallback->isValid())
            return; // m_path stays empty and every write fails
        dir = m_fallback->path();
    }
    m_path = dir + QStringLiteral("/temp.html");
}

PreviewFile::~PreviewFile() = default;

bool PreviewFile::write(const QByteArray &bytes, QString *error) const
{
    if (m_path.isEmpty()) {
        *error = QStringLiteral("no private folder for the preview file");
        return false;
    }
    const QByteArray path = QFile::encodeName(m_path);
    // O_NOFOLLOW: a link planted at the path is removed, never written through.
    constexpr int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.constData(), flags, 0600);
    // O_NOFOLLOW makes open fail with ELOOP when the path is a link; the link is unlinked and the
    // open is tried once more.
    if (fd < 0 && errno == ELOOP && ::unlink(path.constData()) == 0)
        fd = ::open(path.constData(), flags, 0600);
    struct stat st
    {
    };
    // Anything but a regular file is refused, with errno set to EINVAL so that the message says
    // why.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        fd = -1;
    }
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
    }
    if (!ok)
        *error = systemError();
    // A failed close counts only when the writes went well, so the text of the first error is the
    // one kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        *error = systemError();
    }
    return ok;
}
