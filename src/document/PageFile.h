#pragma once

#include "document/CodePage.h"

#include <QString>

#include <optional>

// Page files: the document text followed by one CR LF, in the document's code page.
namespace PageFile {

struct Loaded
{
    QString text;
    CodePage codePage = CodePage::Utf8;
};

// The file's lines, each followed by CR LF: CR or CR LF ends a line, a lone LF is an
// ordinary character, and an empty file gives an empty text. nullopt, with *error set,
// when the file cannot be opened or read.
std::optional<Loaded> ReadTextFile(const QString &sPath, QString *error);

// Writes text and CR LF through a save file, so a failed save leaves the old file whole.
bool WriteTextFile(const QString &sPath, const QString &text, CodePage codePage, QString *error);

} // namespace PageFile
