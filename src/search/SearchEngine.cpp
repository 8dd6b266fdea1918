/*
 * Holds two sets of search settings, what the controls show and what a Find uses, and a document
 * copy lowered to match them; findAction searches that copy and selects the match in the pane.
 */
#include "search/SearchEngine.h"

#include "search/TextSearch.h"
#include "text/SourcePane.h"

void SearchEngine::resetBoxes()
{
    m_boxText.clear();
    m_wholeWordTicked = false;
    m_matchCaseTicked = false;
}

void SearchEngine::searchBoxChanged(const QString &text)
{
    m_boxText = text;
    // Follows the case setting in force; matchCaseAction calls this again after switching it.
    m_searchText = m_matchCase ? m_boxText : TextSearch::lowerEach(m_boxText);
}

void SearchEngine::wholeWordClicked(bool on)
{
    m_wholeWordTicked = on;
    m_wholeWord = on;
}

void SearchEngine::matchCaseClicked(bool on, const SourcePane &pane)
{
    m_matchCaseTicked = on;
    matchCaseAction(pane);
}

void SearchEngine::matchCaseAction(const SourcePane &pane)
{
    m_matchCase = m_matchCaseTicked;
    if (m_matchCase)
        m_docText = pane.text();
    else
        TextSearch::lowerEachInto(pane.text(),
                                  m_docText); // reuses the copy's memory from the last time
    searchBoxChanged(m_boxText);
}

std::optional<qsizetype> SearchEngine::FindFrom(qsizetype start) const
{
    // m_docText and m_searchText are already lowered when case does not matter.
    return TextSearch::findExact(m_docText, m_searchText, start, m_wholeWord);
}

SearchEngine::Outcome SearchEngine::findAction(SourcePane &pane)
{
    // Starts one past the last start, so the match already selected is skipped; with -1 it starts
    // at 0. For "abab" searching "ab" with the last match at 2, nothing lies at or after 3, so the
    // second try wraps to 0.
    std::optional<qsizetype> found = FindFrom(m_lastPos + 1);
    if (!found)
        found = FindFrom(0);
    if (!found)
        return Outcome::NotFound;
    m_lastPos = *found;
    pane.setSelStart(*found);
    // Lowering keeps every length, so the search text's size is the match's length in the pane.
    pane.setSelLength(m_searchText.size());
    return Outcome::Found;
}

void SearchEngine::InitFromOwner(const SourcePane &pane)
{
    if (pane.selLength() != 0)
        m_searchText = pane.selText();
    m_lastPos = pane.selStart();
    searchBoxChanged(m_searchText);
    afterSearchBoxFilled();
    m_wholeWordTicked = m_wholeWord;
    m_matchCaseTicked = m_matchCase;
    matchCaseAction(pane);
}

SearchEngine::Outcome SearchEngine::NoShow(SourcePane &pane)
{
    if (pane.selLength() == 0 && m_searchText.isEmpty())
        return Outcome::ShowDialog;
    InitFromOwner(pane);
    return findAction(pane);
}
