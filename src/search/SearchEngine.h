#pragma once

#include <QString>

class SourcePane;

// The state of a search dialog apart from its window: the values of its boxes (text1,
// check1, check2) and what a search keeps between Finds, so both outlive the window and the
// actions work whether it is open or not. Positions here are 1-based as the dialog counts
// them (position p is selection start p - 1); the search itself is TextSearch, 0-based.
class SearchEngine
{
public:
    struct SearchInfo
    {
        qsizetype lFindLen = 0;
        qsizetype lDocLen = 0;
        qsizetype lFoundPos = 0;
    };
    enum class Outcome
    {
        Found,
        NotFound,
        ShowDialog
    };

    virtual ~SearchEngine() = default;

    qint16 iWholeWord = 0;
    qint16 iMatchCase = 0;
    QString sFindText;
    qsizetype lLastPos = 0;
    QString sDocText;
    SearchInfo tSearch;

    // The dialog's boxes: the search box Text1, "whole word" Check1, "Match case" Check2.
    QString text1;
    int check1 = 0;
    int check2 = 0;

    // A window made afresh has an empty search box and unticked boxes.
    virtual void resetBoxes();
    // Text1 changed: the search-box action.
    void text1Changed(const QString &text);
    // Check1 clicked.
    void check1Clicked(int value);
    // Check2 clicked: the Match-case action.
    void check2Clicked(int value, const SourcePane &pane);
    // The Find action: selects the next match in the pane, wrapping to the top.
    Outcome findAction(SourcePane &pane);
    // Run at every activation of the dialog.
    virtual void InitFromOwner(const SourcePane &pane);
    // Finds the next match without the window; ShowDialog when there is nothing to search.
    Outcome NoShow(SourcePane &pane);

    // The first acceptable occurrence in sDocText at or after start, 0 for none.
    qsizetype FindFrom(qsizetype start);

protected:
    // Lets a dialog with more boxes fill them right after the search box (step 3).
    virtual void afterSearchBoxFilled() {}

private:
    void matchCaseAction(const SourcePane &pane);
};
