#pragma once

#include "platform/Launcher.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Records the programs it is asked to start, each as the program followed by its
// arguments, and the addresses it is asked to open; the files it knows are "there".
class FakeLauncher : public Launcher
{
public:
    QList<QStringList> started;
    QStringList files;
    bool fails = false;
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started << (QStringList{program} + arguments);
        return !fails && !program.isEmpty();
    }
    bool isFile(const QString &path) const override { return files.contains(path); }
    QList<QUrl> opened;
    void openUrl(const QUrl &url, std::function<void(bool)> done) override
    {
        opened << url;
        done(!fails);
    }
};
