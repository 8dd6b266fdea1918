#include "text/DiskStamp.h"

#include <QFile>
#include <QHashFunctions>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The size and time of the file at path; false when there is none to look at.
bool statFile(const QString &path, DiskStamp *stamp)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = 0; // something is there, though not a page file
        return false;
    }
    stamp->size = st.st_size;
    stamp->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

size_t hashOf(const QByteArray &bytes)
{
    // Seed 0: the same bytes give the same value for as long as the program runs.
    return qHashBits(bytes.constData(), size_t(bytes.size()), 0);
}

} // namespace

namespace DiskStamps {

DiskStamp of(const QString &path, const QByteArray &bytes)
{
    DiskStamp stamp;
    if (!statFile(path, &stamp))
        return {};
    stamp.known = true;
    stamp.hash = hashOf(bytes);
    return stamp;
}

Change compare(const QString &path, const DiskStamp &known, DiskStamp *now)
{
    DiskStamp seen;
    if (!statFile(path, &seen))
        return errno == ENOENT || errno == ENOTDIR ? Change::Deleted : Change::None;
    if (seen.size == known.size && seen.modifiedNs == known.modifiedNs)
        return Change::None;
    if (seen.size != known.size)
        return Change::Changed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Change::None; // nothing to compare with: say nothing rather than guess
    seen.hash = hashOf(file.readAll());
    seen.known = true;
    if (seen.hash != known.hash)
        return Change::Changed;
    if (now)
        *now = seen;
    return Change::None;
}

} // namespace DiskStamps
