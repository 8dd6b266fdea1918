#pragma once

#include "platform/Launcher.h"

// Programs started with QProcess, detached from the editor; addresses through xdg-open.
class QtLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool isFile(const QString &path) const override;
    bool openUrl(const QUrl &url) override;
};
