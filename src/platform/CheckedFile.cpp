#include "platform/CheckedFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace CheckedFile {

QString reason(const QFileDevice &file, int savedErrno)
{
    const QString qtReason = file.errorString();
    if (savedErrno != 0 && (qtReason.isEmpty() || qtReason == QStringLiteral("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return qtReason;
}

bool writeWhole(const QString &path, const QByteArray &data, QString *error, bool *oldFileKept)
{
    if (oldFileKept)
        *oldFileKept = true;
    if (path.isEmpty()) {
        *error = QStringLiteral("no file name");
        return false;
    }
    QSaveFile file(path);
    // A file the user may write, in a folder they may not, is written in place; then a
    // failed write can no longer leave the old file whole.
    file.setDirectWriteFallback(true);
    const QFileInfo info(path);
    const bool inPlace = info.exists() && !QFileInfo(info.absolutePath()).isWritable();
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = reason(file, errno);
        return false;
    }
    // A full disk can give a short write that commit() would still accept.
    errno = 0;
    bool ok =
        file.write(data) == data.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!ok) {
        *error = reason(file, errno);
        file.cancelWriting();
    }
    errno = 0;
    if (!file.commit() && ok) {
        *error = reason(file, errno);
        ok = false;
    }
    if (!ok && oldFileKept)
        *oldFileKept = !inPlace;
    return ok;
}

} // namespace CheckedFile
