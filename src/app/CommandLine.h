#pragma once

#include <QString>
#include <QStringList>

// What the program was started with: the page to open, if any, and the further pages it
// leaves alone.
struct CommandLine
{
    QString page;
    QStringList ignored;

    // Reads the arguments (the program's name first). --help and --version print their
    // lines and end the program, as do options it does not know, with a message.
    static CommandLine parse(const QStringList &arguments);
    // The line for standard error when more than one page was given; empty otherwise.
    QString ignoredNotice() const;
};
