#include "search/TextSearch.h"

#include <string_view>

namespace {

std::u16string_view view(QStringView s)
{
    return {s.utf16(), size_t(s.size())};
}

// Lowers A to Z and copies the rest; true when every unit was ASCII. Distinct buffers
// (restrict) and no branch let the compiler vectorise the loop.
bool lowerAscii(const char16_t *__restrict src, char16_t *__restrict dst, qsizetype n)
{
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        seen |= c;
        dst[i] = char16_t(c + ((char16_t(c - u'A') < 26) << 5));
    }
    return seen < 128;
}

} // namespace

namespace TextSearch {

bool isWordChar(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= 128)
        return false;
    const char16_t folded = code | 0x20;
    return (folded >= 97 && folded <= 122) || (folded >= 48 && folded <= 57) || folded == 127;
}

QString lowerEach(QStringView text)
{
    QString out;
    lowerEachInto(text, out);
    return out;
}

void lowerEachInto(QStringView text, QString &out)
{
    const qsizetype n = text.size();
    out.resize(n); // keeps out's own buffer when it is big enough
    const char16_t *src = text.utf16();
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    // A branch-free pass lowers A to Z (the compiler makes it vector code); only text
    // beyond ASCII needs the second pass that folds the rest.
    if (lowerAscii(src, dst, n))
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 128)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            // A letter beyond the BMP is lowered as one code point; its lower case is
            // beyond the BMP too, so the pair stays a pair and positions hold.
            const char32_t code = QChar::surrogateToUcs4(c, src[i + 1]);
            const char32_t lower = QChar::toLower(code);
            const bool pair = QChar::requiresSurrogates(lower);
            dst[i] = pair ? QChar::highSurrogate(lower) : c;
            dst[i + 1] = pair ? QChar::lowSurrogate(lower) : src[i + 1];
            ++i;
            continue;
        }
        const char32_t lower = QChar::toLower(char32_t(c));
        dst[i] = lower <= 0xFFFF ? char16_t(lower) : c;
    }
}

bool isWholeWord(QStringView text, qsizetype start, qsizetype length)
{
    if (start > 0 && isWordChar(text.at(start - 1)))
        return false;
    const qsizetype after = start + length;
    return after >= text.size() || !isWordChar(text.at(after));
}

std::optional<qsizetype> findExact(QStringView text, QStringView what, qsizetype from,
                                   bool wholeWord)
{
    const qsizetype size = text.size();
    if (from >= size)
        from = 0;
    const std::u16string_view hay = view(text);
    const std::u16string_view needle = view(what);
    while (from >= 0 && from < size) {
        const size_t found = hay.find(needle, size_t(from));
        if (found == std::u16string_view::npos)
            return std::nullopt;
        const qsizetype at = qsizetype(found);
        if (!wholeWord || isWholeWord(text, at, what.size()))
            return at;
        from = at + 1;
    }
    return std::nullopt;
}

std::optional<qsizetype> findText(QStringView text, QStringView what, qsizetype from,
                                  SearchOptions options)
{
    if (options.matchCase)
        return findExact(text, what, from, options.wholeWord);
    return findExact(lowerEach(text), lowerEach(what), from, options.wholeWord);
}

} // namespace TextSearch
