#pragma once

#include <QByteArray>
#include <QString>

// The narrow code page of a page file: UTF-8, or Windows-1252 for a file that is not
// valid UTF-8 as a whole. A document is written back in the code page it was read in.
enum class CodePage
{
    Utf8,
    Windows1252
};

namespace CodePages {
// Decodes bytes: UTF-8 when they are valid UTF-8 as a whole, otherwise Windows-1252, in
// which every byte stands for one character, so no byte is lost.
QString decode(const QByteArray &bytes, CodePage *detected);
// Encodes text; in Windows-1252 a character the code page cannot hold is written as an
// HTML numeric reference ("&#8364;").
QByteArray encode(const QString &text, CodePage codePage);
// The WHATWG label a browser knows the code page by.
QString label(CodePage codePage);
} // namespace CodePages
