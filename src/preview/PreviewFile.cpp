#include "preview/PreviewFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(native.constData(), 0700) == 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Beside each editor's folder "<id>" lies "<id>.lock", locked while that editor runs.
constexpr QLatin1StringView kLockSuffix(".lock");

int openLock(const QString &path, int extraFlags)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | extraFlags,
                  0600);
}

// Removes a folder of ours and what is in it; a link is removed, never followed.
void removeFolder(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

// Removes the folders of editors that no longer run. A folder whose lock another editor
// holds is left alone; so is every lock file being set up, since a lock is made before its
// folder and removed after it.
void clearStaleFolders(const QString &root)
{
    const QDir dir(root);
    const QStringList locks =
        dir.entryList({u'*' + QString(kLockSuffix)}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &lockName : locks) {
        const QString lockPath = dir.filePath(lockName);
        const int fd = openLock(lockPath, 0);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            removeFolder(dir.filePath(lockName.chopped(kLockSuffix.size())));
            ::unlink(QFile::encodeName(lockPath).constData());
        }
        ::close(fd);
    }
    // A folder without its lock file was left by an editor that ended while clearing.
    for (const QString &folder : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!QFileInfo::exists(dir.filePath(folder + kLockSuffix)))
            removeFolder(dir.filePath(folder));
    }
}

} // namespace

PreviewFile::PreviewFile(const QString &root)
{
    QString dir = root;
    if (dir.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            dir = runtime + QStringLiteral("/larkspire");
    }
    if (!dir.isEmpty() && ensurePrivateFolder(dir)) {
        clearStaleFolders(dir);
        if (claimFolder(dir))
            return;
    }
    m_fallback =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/larkspire-XXXXXX"));
    if (!m_fallback->isValid() || !claimFolder(m_fallback->path()))
        m_path.clear(); // every write fails
}

PreviewFile::~PreviewFile()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

bool PreviewFile::claimFolder(const QString &root)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString id =
            QStringLiteral("%1-%2")
                .arg(::getpid())
                .arg(qulonglong(QRandomGenerator::global()->generate()), 8, 16, QChar(u'0'));
        const QString lockPath = root + u'/' + id + kLockSuffix;
        const int fd = openLock(lockPath, O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Another editor clearing stale folders may have taken the new lock first, or
        // removed it after: then this name is not ours.
        struct stat held
        {
        }, named{};
        const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                          ::lstat(QFile::encodeName(lockPath).constData(), &named) == 0 &&
                          held.st_ino == named.st_ino && held.st_dev == named.st_dev;
        if (!ours) {
            ::close(fd);
            continue;
        }
        const QString folder = root + u'/' + id;
        if (!ensurePrivateFolder(folder)) {
            ::unlink(QFile::encodeName(lockPath).constData());
            ::close(fd);
            return false;
        }
        m_lock = fd;
        m_lockPath = lockPath;
        m_path = folder + QStringLiteral("/temp.html");
        return true;
    }
    return false;
}

bool PreviewFile::writeAt(const QString &filePath, const QByteArray &bytes, QString *error,
                          qsizetype unchanged)
{
    if (filePath.isEmpty()) {
        *error = QStringLiteral("no private folder for the preview file");
        return false;
    }
    const QByteArray path = QFile::encodeName(filePath);
    // O_NOFOLLOW: a link planted at the path is removed, never written through.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                      (unchanged > 0 ? 0 : O_TRUNC);
    int fd = ::open(path.constData(), flags, 0600);
    if (fd < 0 && errno == ELOOP && ::unlink(path.constData()) == 0)
        fd = ::open(path.constData(), flags, 0600);
    struct stat st
    {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        fd = -1;
    }
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    if (unchanged > st.st_size || unchanged > bytes.size())
        unchanged = 0; // not the file the last write left
    const char *data = bytes.constData() + unchanged;
    qsizetype left = bytes.size() - unchanged;
    off_t at = unchanged;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(left), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        left -= n;
        at += n;
    }
    if (ok && st.st_size > bytes.size() && ::ftruncate(fd, bytes.size()) != 0)
        ok = false;
    if (!ok)
        *error = systemError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        *error = systemError();
    }
    return ok;
}
