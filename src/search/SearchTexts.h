/*
 * Returns the search dialogs' user-visible texts through tr in the SearchTexts context, so each
 * can be translated.
 */
#pragma once

#include "text/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the search dialogs that the user sees.
class SearchTexts
{
    Q_DECLARE_TR_FUNCTIONS(SearchTexts)

public:
    static QString notFound()
    {
        return tr("Not found!");
    }
    static QString findCaption()
    {
        return tr("Find");
    }
    static QString findReplaceCaption()
    {
        return tr("Find & Replace");
    }
    // Same source text and context as findCaption, so both get one translation.
    static QString find()
    {
        return tr("Find");
    }
    static QString replace()
    {
        return tr("Replace");
    }
    static QString matchCase()
    {
        return tr("Match case");
    }
    static QString matchWholeWordOnly()
    {
        return tr("Match whole word only");
    }
    static QString wholeWordOnly()
    {
        return tr("Whole word only");
    }
};
