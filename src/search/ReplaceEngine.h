#pragma once

#include "search/SearchEngine.h"

// The Find & Replace dialog's state: the search engine with a replacement box.
class ReplaceEngine : public SearchEngine
{
public:
    // What the replacement box shows.
    const QString &replaceBoxText() const { return m_replaceBoxText; }
    // The replacement as last typed; it outlives the window, which starts with an empty box.
    const QString &replaceText() const { return m_replaceText; }

    void resetBoxes() override;
    // The replacement box changed.
    void replaceBoxChanged(const QString &text);
    // The Replace action: replaces the selection, re-reads the document, finds the next.
    Outcome replaceAction(SourcePane &pane);

protected:
    void afterSearchBoxFilled() override;

private:
    QString m_replaceBoxText;
    QString m_replaceText;
};
