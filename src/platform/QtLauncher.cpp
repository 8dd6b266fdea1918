#include "platform/QtLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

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
    // The desktop's own opener, as Qt's desktop services use it on Linux; this layer stays
    // on QtCore.
    return url.isValid() &&
           QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}
