/*
 * Keeps a replacement box beside the search: each new window clears the box, and the last typed
 * replacement refills it right after the search box is filled.
 */
#include "search/ReplaceEngine.h"

#include "text/SourcePane.h"

void ReplaceEngine::resetBoxes()
{
    SearchEngine::resetBoxes();
    m_replaceBoxText.clear();
}

void ReplaceEngine::replaceBoxChanged(const QString &text)
{
    m_replaceBoxText = text;
    m_replaceText = text;
}

void ReplaceEngine::afterSearchBoxFilled()
{
    replaceBoxChanged(m_replaceText);
}

SearchEngine::Outcome ReplaceEngine::replaceAction(SourcePane &pane)
{
    pane.markNextEdit(EditKind::ReplaceText);
    pane.setSelText(m_replaceBoxText);
    // Re-reads the edited document into the search copy, so the Find that follows sees the
    // replacement.
    matchCaseClicked(matchCaseTicked(), pane);
    return findAction(pane);
}
