#pragma once

#include "platform/Launcher.h"

// Programs started with QProcess, detached from the editor; addresses through xdg-open, whose
// exit status says whether the desktop took the address.
class QtLauncher : public Launcher
{
public:
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool isFile(const QString &path) const override;
    void openUrl(const QUrl &url, std::function<void(bool)> done) override;
};
