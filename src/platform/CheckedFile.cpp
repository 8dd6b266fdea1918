#include "platform/CheckedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace CheckedFile {

namespace {

// Writes data over the file at path, which cannot be replaced whole (its folder is not the
// user's to write). The whole new length is reserved first, so a disk that cannot hold it
// fails before a byte of the old file changes.
bool writeInPlace(const QString &path, const QList<QByteArrayView> &pieces, QString *error,
                  bool *oldFileKept)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const auto fail = [&](int err, bool kept) {
        *error = QString::fromLocal8Bit(std::strerror(err));
        if (oldFileKept)
            *oldFileKept = kept;
        ::close(fd);
        return false;
    };
    qsizetype total = 0;
    for (const QByteArrayView piece : pieces)
        total += piece.size();
    if (total > 0) {
        if (const int err = ::posix_fallocate(fd, 0, off_t(total)); err != 0)
            return fail(err, true);
    }
    qsizetype at = 0;
    for (const QByteArrayView piece : pieces) {
        qsizetype done = 0;
        while (done < piece.size()) {
            const ssize_t n =
                ::pwrite(fd, piece.data() + done, size_t(piece.size() - done), off_t(at + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : EIO, false);
            done += n;
        }
        at += done;
    }
    if (::ftruncate(fd, off_t(total)) != 0 || ::fsync(fd) != 0)
        return fail(errno, false);
    if (::close(fd) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (oldFileKept)
            *oldFileKept = false;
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
    // A file the user may write, in a folder they may not, is written in place.
    const QFileInfo info(path);
    if (info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        return writeInPlace(path, pieces, error, oldFileKept);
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
