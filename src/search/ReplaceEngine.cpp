#include "search/ReplaceEngine.h"

#include "text/SourcePane.h"

void ReplaceEngine::resetBoxes()
{
    SearchEngine::resetBoxes();
    text2.clear();
}

void ReplaceEngine::text2Changed(const QString &text)
{
    text2 = text;
    sReplaceText = text;
}

void ReplaceEngine::afterSearchBoxFilled()
{
    text2Changed(sReplaceText);
}

SearchEngine::Outcome ReplaceEngine::replaceAction(SourcePane &pane)
{
    pane.markNextEdit(EditKind::ReplaceText);
    pane.setSelText(text2);
    check2Clicked(check2, pane);
    return findAction(pane);
}
