#include "search/SearchEngine.h"

#include "app/SourcePane.h"

#include <algorithm>
#include <string_view>

namespace {

std::u16string_view view(const QString &s)
{
    return {reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())};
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

bool SearchEngine::isWordChar(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= 128)
        return false;
    const char16_t folded = code | 0x20;
    return (folded >= 97 && folded <= 122) || (folded >= 48 && folded <= 57) || folded == 127;
}

QString SearchEngine::lowerEach(const QString &text)
{
    QString out;
    lowerEachInto(text, out);
    return out;
}

void SearchEngine::lowerEachInto(const QString &text, QString &out)
{
    out.resize(text.size()); // keeps out's own buffer when it is big enough
    const char16_t *src = reinterpret_cast<const char16_t *>(text.utf16());
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = text.size();
    // A branch-free pass lowers A to Z (the compiler makes it vector code); only text
    // beyond ASCII needs the second pass that folds the rest.
    if (!lowerAscii(src, dst, n)) {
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
}

void SearchEngine::resetBoxes()
{
    text1.clear();
    check1 = 0;
    check2 = 0;
}

void SearchEngine::text1Changed(const QString &text)
{
    text1 = text;
    sFindText = iMatchCase == 1 ? text1 : lowerEach(text1);
}

void SearchEngine::check1Clicked(int value)
{
    check1 = value;
    iWholeWord = qint16(value);
}

void SearchEngine::check2Clicked(int value, const SourcePane &pane)
{
    check2 = value;
    matchCaseAction(pane);
}

void SearchEngine::matchCaseAction(const SourcePane &pane)
{
    iMatchCase = qint16(check2);
    if (iMatchCase == 1)
        sDocText = pane.text();
    else
        lowerEachInto(pane.text(), sDocText); // reuses the copy's memory from the last time
    text1Changed(text1);
}

qsizetype SearchEngine::FindFrom(qsizetype start)
{
    tSearch.lFindLen = sFindText.size();
    tSearch.lDocLen = sDocText.size();
    if (start > tSearch.lDocLen)
        start = 1;
    const std::u16string_view doc = view(sDocText);
    const std::u16string_view needle = view(sFindText);
    while (start >= 1 && start <= tSearch.lDocLen) {
        const size_t found = doc.find(needle, size_t(start - 1));
        if (found == std::u16string_view::npos)
            return 0;
        const qsizetype p = qsizetype(found) + 1;
        if (iWholeWord != 1 || IsWholeWord(p - 1, p + tSearch.lFindLen))
            return p;
        start = p + 1; // overlapping candidates are still tried
    }
    return 0;
}

bool SearchEngine::IsWholeWord(qsizetype lBefore, qsizetype lAfter) const
{
    if (lBefore > 0 && isWordChar(sDocText.at(lBefore - 1)))
        return false;
    if (lAfter > sDocText.size())
        return true;
    return !isWordChar(sDocText.at(lAfter - 1));
}

SearchEngine::Outcome SearchEngine::findAction(SourcePane &pane)
{
    tSearch.lFoundPos = FindFrom(lLastPos + 1);
    if (tSearch.lFoundPos == 0)
        tSearch.lFoundPos = FindFrom(1);
    if (tSearch.lFoundPos == 0)
        return Outcome::NotFound;
    lLastPos = tSearch.lFoundPos;
    pane.setSelStart(tSearch.lFoundPos - 1);
    pane.setSelLength(sFindText.size());
    return Outcome::Found;
}

void SearchEngine::InitFromOwner(const SourcePane &pane)
{
    if (pane.selLength() != 0)
        sFindText = pane.selText();
    lLastPos = pane.selStart() + 1;
    text1Changed(sFindText);
    afterSearchBoxFilled();
    check1 = iWholeWord;
    check2 = iMatchCase;
    matchCaseAction(pane);
}

SearchEngine::Outcome SearchEngine::NoShow(SourcePane &pane)
{
    if (pane.selLength() == 0 && sFindText.isEmpty())
        return Outcome::ShowDialog;
    InitFromOwner(pane);
    return findAction(pane);
}
