#pragma once

#include <QString>

// Starting programs, and telling whether a file is there.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // Starts the program a command line names, split into words as a shell would split
    // them but run directly, never through a shell; false when it cannot be started.
    virtual bool startProgram(const QString &commandLine) = 0;
    virtual bool isFile(const QString &path) const = 0;
};
