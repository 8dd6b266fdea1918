#pragma once

#include <QStringList>

class QTextStream;

// larkspire --check: checks pages without a window and prints one line per problem, as
// compilers do: "PAGE:LINE:COLUMN: error: MESSAGE" (or warning).
namespace CheckCommand {
enum Exit {
    NoError = 0,
    HasErrors = 1, // a page has an error
    Unreadable = 2 // a page could not be read
};
// Checks each page in turn; what cannot be read is told on err.
int run(const QStringList &pages, QTextStream &out, QTextStream &err);
} // namespace CheckCommand
