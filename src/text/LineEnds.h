#pragma once

#include <QStringView>

// How a page ends its lines. Every page the program makes, and every file with a CR in it,
// uses CR LF; a file whose every line end is LF stays an LF page, so Return, a paste and
// Save put LF in it and its untouched lines stay as the file had them.
enum class LineEnds
{
    CrLf,
    Lf,
};

// The characters of one line end.
inline QStringView lineEndText(LineEnds ends)
{
    return ends == LineEnds::Lf ? QStringView(u"\n") : QStringView(u"\r\n");
}
