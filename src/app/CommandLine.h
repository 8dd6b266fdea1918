#pragma once

#include <QString>
#include <QStringList>

// What the program was started with: the page to open, if any, and the further pages it
// leaves alone.
struct CommandLine
{
    QString page;
    QStringList ignored;
    // --check: the pages to check, as given, without opening a window.
    bool check = false;
    QStringList checkPages;

    // Reads the arguments (the program's name first). --help and --version print their
    // lines and end the program, as do options it does not know, with a message.
    static CommandLine parse(const QStringList &arguments);
    // True when the arguments ask for --check, which needs no window and no display: read
    // before the application object is made.
    static bool asksCheck(int argc, const char *const *argv);
    // The line for standard error when more than one page was given; empty otherwise.
    QString ignoredNotice() const;
};
