#pragma once

#include "text/CodePage.h"
#include "text/DiskStamp.h"
#include "text/LineEnds.h"

#include <QString>

#include <optional>

// Page files: the document text ending in a line end, in the document's code page. A file
// whose every line end is LF is read as it is, an LF page; any other keeps the CR LF rules.
namespace PageFile {

struct Loaded
{
    QString text;
    CodePage codePage = CodePage::Utf8;
    DiskStamp disk; // what the file held
    LineEnds lineEnds = LineEnds::CrLf;
};

// A file with LF in it and no CR is an LF page: its text as it is, with an LF after its last
// line when the file has none. Any other file gives its lines, each followed by CR LF: CR or
// CR LF ends a line, a lone LF is an ordinary character, and an empty file gives an empty
// text. nullopt, with *error set to
// the system's reason, when the file cannot be opened or read or is not a regular file.
std::optional<Loaded> ReadTextFile(const QString &path, QString *error);

// Writes text, and the page's line end when the text does not already end with one (any
// line end ending in LF, on an LF page), through a save file,
// so a failed save leaves the old file whole. A file in a folder the user may not write is
// written in place; *oldFileKept (when given) tells whether a failure left the old file as
// it was. On failure *error holds the system's reason. On success *disk (when given) says
// what the file now holds.
bool WriteTextFile(const QString &path, const QString &text, CodePage codePage, LineEnds lineEnds,
                   QString *error, bool *oldFileKept = nullptr, DiskStamp *disk = nullptr);

} // namespace PageFile
