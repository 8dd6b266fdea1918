#include "platform/EditorLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace EditorLock {

bool isHeld(const QString &lockPath)
{
    if (lockPath.isEmpty())
        return false;
    const int fd =
        ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A shared lock is refused only while an editor holds its own exclusive one.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd); // lets go of the shared lock, if taken
    return held;
}

} // namespace EditorLock
