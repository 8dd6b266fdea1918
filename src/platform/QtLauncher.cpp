#include "platform/QtLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <memory>

bool QtLauncher::startProgram(const QString &program, const QStringList &arguments)
{
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

bool QtLauncher::isFile(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

void QtLauncher::openUrl(const QUrl &url, std::function<void(bool)> done)
{
    if (!url.isValid()) {
        done(false);
        return;
    }
    // The desktop's own opener, as Qt's desktop services use it on Linux; this layer stays on
    // QtCore. It may run as long as the browser it starts, so it has no parent: the editor
    // ending must not end it, and nothing is read from it.
    auto *opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int code, QProcess::ExitStatus status) {
                         (*report)(status == QProcess::NormalExit && code == 0);
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         (*report)(false);
                         opener->deleteLater();
                     });
    opener->start();
}
