/*
 * Gathers the window's visible strings as static tr functions in the WindowTexts context, so each
 * is looked up in the installed translators at the time it is called.
 */
#pragma once

#include "text/AppTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

// Every text of the editor window that the user sees.
class WindowTexts
{
    Q_DECLARE_TR_FUNCTIONS(WindowTexts)

public:
    static QString sourceCode() { return tr("Source Code"); }
    // longest: how many characters a line may have and be shown whole.
    static QString longLinesNotice(qsizetype longest)
    {
        // The number is formatted for the current locale, so 10000 may read as "10,000".
        return tr("Lines longer than %1 characters are shown in pieces, so that typing stays "
                  "fast. The file keeps each line whole.")
            .arg(QLocale().toString(longest));
    }
    static QString htmlPreview() { return tr("HTML Preview"); }
    static QString clearHtml() { return tr("Clear HTML"); }
    static QString insertHtmlTags() { return tr("Insert HTML Tags"); }
    static QString update() { return tr("UPDATE!"); }
    static QString autoUpdate() { return tr("Auto Update:"); }
    static QString on() { return tr("On"); }
    static QString off() { return tr("Off"); }
    static QString undo() { return tr("Undo"); }
    static QString redo() { return tr("Redo"); }
    static QString couldNotOpenLink(const QString &url)
    {
        // The title and the address are numbered markers, so a translation can put them in either
        // order.
        return tr("%1 could not open %2: the desktop has no program for it (xdg-open).")
            .arg(AppTexts::appTitle(), url);
    }
};
