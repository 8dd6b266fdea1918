#pragma once

#include "search/SearchEngine.h"

// The Find & Replace dialog's state: the search engine with a replacement box.
class ReplaceEngine : public SearchEngine
{
public:
    QString sReplaceText;
    QString text2; // the replacement box Text2

    void resetBoxes() override;
    void text2Changed(const QString &text);
    // The Replace action: replaces the selection, re-reads the document, finds the next.
    Outcome replaceAction(SourcePane &pane);

protected:
    void afterSearchBoxFilled() override;
};
