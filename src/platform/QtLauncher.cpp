#include "platform/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool QtLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

bool QtLauncher::isFile(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool QtLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
