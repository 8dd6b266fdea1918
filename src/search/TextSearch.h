#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// How a search compares: whole words only, and whether case matters.
struct SearchOptions
{
    bool wholeWord = false;
    bool matchCase = false;
};

// The search routine, with no state of its own. Positions are 0-based QString indices.
namespace TextSearch {

// Word characters by their 8-bit code: (c OR 0x20) in a-z, 0-9 or DEL; 128 and above are
// separators.
bool isWordChar(QChar c);

// Lower-cases each character alone, a pair of UTF-16 units beyond the BMP as one, and only
// into a character of the same length, so every position keeps its place.
QString lowerEach(QStringView text);
// The same into out, reusing out's memory when it is big enough.
void lowerEachInto(QStringView text, QString &out);

// True when no word character stands just before start or just after start + length.
bool isWholeWord(QStringView text, qsizetype start, qsizetype length);

// The first acceptable occurrence of what in text at or after from, comparing code units
// exactly: a caller that ignores case lowers both with lowerEach first, so that one lowered
// copy of a long text serves many searches. A from at or past the end searches from the
// top; a negative one finds nothing. An empty what occurs wherever it starts; an empty text
// holds nothing. A rejected whole-word candidate is passed by one character only, so
// candidates that overlap it are still tried.
std::optional<qsizetype> findExact(QStringView text, QStringView what, qsizetype from,
                                   bool wholeWord);

// findExact over both texts lowered with lowerEach unless case matters.
std::optional<qsizetype> findText(QStringView text, QStringView what, qsizetype from,
                                  SearchOptions options);

} // namespace TextSearch
