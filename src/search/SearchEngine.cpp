#include "search/SearchEngine.h"

#include "search/TextSearch.h"
#include "text/SourcePane.h"

void SearchEngine::resetBoxes()
{
    text1.clear();
    check1 = 0;
    check2 = 0;
}

void SearchEngine::text1Changed(const QString &text)
{
    text1 = text;
    sFindText = iMatchCase == 1 ? text1 : TextSearch::lowerEach(text1);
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
        TextSearch::lowerEachInto(pane.text(),
                                  sDocText); // reuses the copy's memory from the last time
    text1Changed(text1);
}

qsizetype SearchEngine::FindFrom(qsizetype start)
{
    tSearch.lFindLen = sFindText.size();
    tSearch.lDocLen = sDocText.size();
    // sDocText and sFindText are already lowered when case does not matter.
    const std::optional<qsizetype> found =
        TextSearch::findExact(sDocText, sFindText, start - 1, iWholeWord == 1);
    return found ? *found + 1 : 0;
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
