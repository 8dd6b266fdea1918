#pragma once

#include <QString>

class SourcePane;

// The search state and routines of a search dialog, apart from its window. Positions are
// 1-based; the pane's selection start is 0-based, so position p is selection start p - 1.
// The values of the dialog's boxes live here too (text1, check1, check2), so the state
// and the actions work whether the window is open or not.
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

    qsizetype FindFrom(qsizetype start);
    bool IsWholeWord(qsizetype lBefore, qsizetype lAfter) const;

    // Word characters by their 8-bit code: (c OR 0x20) in a-z, 0-9 or DEL; 128 and above
    // are separators.
    static bool isWordChar(QChar c);
    // Lower-cases each character alone, a pair of UTF-16 units beyond the BMP as one, and
    // only into a character of the same length, so every position keeps its place.
    static QString lowerEach(const QString &text);
    static void lowerEachInto(const QString &text, QString &out);

protected:
    // Lets a dialog with more boxes fill them right after the search box (step 3).
    virtual void afterSearchBoxFilled() {}

private:
    void matchCaseAction(const SourcePane &pane);
};
