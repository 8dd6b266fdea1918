#pragma once

#include <QString>

#include <optional>

class SourcePane;

// The state of a search dialog apart from its window: what its boxes show and the search
// they set up, kept between Finds, so both outlive the window and the actions work whether
// it is open or not. Positions are 0-based QString indices, as TextSearch and the pane
// count them.
class SearchEngine
{
public:
    enum class Outcome
    {
        Found,
        NotFound,
        ShowDialog
    };

    virtual ~SearchEngine() = default;

    // What the boxes show: the search box as typed, "whole word" and "Match case".
    const QString &boxText() const { return m_boxText; }
    bool wholeWordTicked() const { return m_wholeWordTicked; }
    bool matchCaseTicked() const { return m_matchCaseTicked; }

    // The search as the boxes last set it. The search text and the document copy are
    // lower-cased unless case matters.
    const QString &searchText() const { return m_searchText; }
    bool wholeWord() const { return m_wholeWord; }
    bool matchCase() const { return m_matchCase; }
    const QString &docText() const { return m_docText; }
    // Where the last match or the last activation's selection started; -1 before either.
    qsizetype lastPos() const { return m_lastPos; }

    // A window made afresh has an empty search box and unticked boxes.
    virtual void resetBoxes();
    // The search box changed.
    void searchBoxChanged(const QString &text);
    // "Whole word" was clicked.
    void wholeWordClicked(bool on);
    // "Match case" was clicked: the document is read again, as it is or lower-cased.
    void matchCaseClicked(bool on, const SourcePane &pane);
    // The Find action: selects the next match in the pane, wrapping to the top.
    Outcome findAction(SourcePane &pane);
    // Run at every activation of the dialog.
    virtual void InitFromOwner(const SourcePane &pane);
    // Finds the next match without the window; ShowDialog when there is nothing to search.
    Outcome NoShow(SourcePane &pane);

    // The first acceptable occurrence in the document copy at or after start, if any; a
    // start at or past the end searches from the top.
    std::optional<qsizetype> FindFrom(qsizetype start) const;

protected:
    // Lets a dialog with more boxes fill them right after the search box.
    virtual void afterSearchBoxFilled() {}

private:
    void matchCaseAction(const SourcePane &pane);

    QString m_boxText;
    bool m_wholeWordTicked = false;
    bool m_matchCaseTicked = false;

    QString m_searchText;
    bool m_wholeWord = false;
    bool m_matchCase = false;
    QString m_docText;
    qsizetype m_lastPos = -1;
};
