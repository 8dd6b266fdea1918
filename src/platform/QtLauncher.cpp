#include "platform/QtLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

bool QtLauncher::startProgram(const QString &commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
}

bool QtLauncher::isFile(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}
