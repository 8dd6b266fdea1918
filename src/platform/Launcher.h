#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

// Starting programs, opening addresses, and telling whether a file is there.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts program with these arguments, each passed as it is, never through a shell;
    // false when it cannot be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual bool isFile(const QString &path) const = 0;
    // Opens a web or mail address with the desktop's program for it, and tells done whether
    // that program took it, once it knows; it never waits for the program.
    virtual void openUrl(const QUrl &url, std::function<void(bool)> done) = 0;
};
