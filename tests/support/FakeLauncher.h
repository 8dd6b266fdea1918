#pragma once

#include "platform/Launcher.h"

#include <QStringList>

// Records the programs it is asked to start; the files it knows are "there".
class FakeLauncher : public Launcher
{
public:
    QStringList started;
    QStringList files;
    bool fails = false;
    bool startProgram(const QString &commandLine) override
    {
        started << commandLine;
        return !fails && !commandLine.isEmpty();
    }
    bool isFile(const QString &path) const override { return files.contains(path); }
};
