#include "platform/CheckedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CheckedFile {

namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// What a save says of a path that names a FIFO, a device or a socket.
QString notRegularFile()
{
    return QStringLiteral("Not a regular file");
}

qsizetype totalSize(const QList<QByteArrayView> &pieces)
{
    qsizetype total = 0;
    for (const QByteArrayView piece : pieces)
        total += piece.size();
    return total;
}

// Writes size bytes at offset at; false with errno set on failure (EIO for a write that
// wrote nothing).
bool writeAt(int fd, const char *data, qsizetype size, off_t at)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool writePieces(int fd, const QList<QByteArrayView> &pieces)
{
    off_t at = 0;
    for (const QByteArrayView piece : pieces) {
        if (!writeAt(fd, piece.data(), piece.size(), at))
            return false;
        at += off_t(piece.size());
    }
    return true;
}

// The first size bytes of the file; false with errno set on failure.
bool readStart(int fd, qsizetype size, QByteArray *out)
{
    out->resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes data over the file at path, which cannot be replaced whole (its folder is not the
// user's to write). The new length is reserved beyond the file's end without changing its
// size, and whatever fails after the first byte is written puts the old bytes and length
// back, so a failure leaves the file as it was.
bool writeInPlace(const QString &path, const QList<QByteArrayView> &pieces, QString *error,
                  bool *oldFileKept)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: something other than a regular file, put in the file's place, is refused
    // below instead of holding the window. Read access lets a failure put the old bytes back.
    const int common = O_CLOEXEC | O_NONBLOCK;
    bool canRestore = true;
    int fd = ::open(native.constData(), O_RDWR | common);
    if (fd < 0 && errno == EACCES) {
        canRestore = false;
        fd = ::open(native.constData(), O_WRONLY | common);
    }
    if (fd < 0) {
        *error = errno == ENXIO ? notRegularFile() : systemError(errno);
        return false;
    }
    const auto fail = [&](int err, bool kept) {
        *error = systemError(err);
        ::close(fd);
        if (oldFileKept)
            *oldFileKept = kept;
        return false;
    };
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return fail(errno, true);
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = notRegularFile();
        return false;
    }
    const off_t oldSize = st.st_size;
    const qsizetype total = totalSize(pieces);
    QByteArray oldStart;
    if (canRestore && !readStart(fd, qsizetype(std::min<off_t>(oldSize, off_t(total))), &oldStart))
        return fail(errno, true);
    // Puts the old bytes and length back; true when the file is as it was.
    const auto restore = [&] {
        if (!canRestore)
            return false;
        const int err = errno;
        const bool restored = writeAt(fd, oldStart.constData(), oldStart.size(), 0) &&
                              ::ftruncate(fd, oldSize) == 0 && ::fsync(fd) == 0;
        errno = err;
        return restored;
    };
    if (off_t(total) > oldSize) {
        // Unlike posix_fallocate, a reservation kept beyond the end cannot leave the file
        // longer when the disk runs out part way.
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(total)) != 0) {
            const int err = errno;
            if (err != EOPNOTSUPP && err != ENOSYS) {
                struct stat now
                {
                };
                const bool same = ::fstat(fd, &now) == 0 && now.st_size == oldSize;
                return fail(err, same || (::ftruncate(fd, oldSize) == 0));
            }
            // No reservation on this file system: a failure below puts the file back.
        }
    }
    if (!writePieces(fd, pieces) ||
        (off_t(total) < oldSize && ::ftruncate(fd, off_t(total)) != 0) || ::fsync(fd) != 0) {
        const int err = errno;
        return fail(err, restore());
    }
    if (::close(fd) != 0) {
        *error = systemError(errno);
        if (oldFileKept)
            *oldFileKept = false;
        return false;
    }
    return true;
}

// True when the save file's temporary name, seven bytes longer than the file's, is longer
// than the file system allows.
bool tempNameTooLong(const QFileInfo &target)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    return QFile::encodeName(target.fileName()).size() + 7 > limit;
}

// Writes the file at target as a save file does, through a temporary file of a short name
// renamed over it: for a name too long for the save file's own temporary name.
bool writeThroughShortName(const QFileInfo &target, const QList<QByteArrayView> &pieces,
                           QString *error)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = folder + "/." +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36).right(8);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    const auto fail = [&](int err) {
        *error = systemError(err);
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    };
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    struct stat old
    {
    };
    // The file keeps its mode, as with a save file.
    if (::stat(finalName.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    if (!writePieces(fd, pieces) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        *error = systemError(err);
        return false;
    }
    if (::rename(temp.constData(), finalName.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        *error = systemError(err);
        return false;
    }
    return true;
}

} // namespace

QString reason(const QFileDevice &file, int savedErrno)
{
    const QString qtReason = file.errorString();
    if (savedErrno != 0 && (qtReason.isEmpty() || qtReason == QStringLiteral("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return qtReason;
}

bool writeWhole(const QString &path, const QByteArray &data, QString *error, bool *oldFileKept)
{
    return writeWhole(path, QList<QByteArrayView>{data}, error, oldFileKept);
}

bool writeWhole(const QString &path, const QList<QByteArrayView> &pieces, QString *error,
                bool *oldFileKept)
{
    if (oldFileKept)
        *oldFileKept = true;
    if (path.isEmpty()) {
        *error = QStringLiteral("no file name");
        return false;
    }
    const QFileInfo info(path);
    // Only a regular file is written: a FIFO or a device would block the window or take
    // the page somewhere else.
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? systemError(EISDIR) : notRegularFile();
        return false;
    }
    const bool exists = info.exists();
    // A file the user may write, in a folder they may not, is written in place.
    if (exists && !QFileInfo(info.absolutePath()).isWritable())
        return writeInPlace(path, pieces, error, oldFileKept);
    // The save file names its temporary file after the file a link leads to.
    const QFileInfo target(exists ? info.canonicalFilePath() : info.absoluteFilePath());
    if (tempNameTooLong(target))
        return writeThroughShortName(target, pieces, error);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = reason(file, errno);
        return false;
    }
    // A full disk can give a short write that commit() would still accept.
    errno = 0;
    bool ok = true;
    for (const QByteArrayView piece : pieces)
        ok = ok && file.write(piece.data(), piece.size()) == piece.size();
    ok = ok && file.flush() && file.error() == QFileDevice::NoError;
    if (!ok) {
        *error = reason(file, errno);
        file.cancelWriting();
    }
    errno = 0;
    if (!file.commit() && ok) {
        *error = reason(file, errno);
        ok = false;
    }
    return ok;
}

} // namespace CheckedFile
