#pragma once

#include "text/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Every text of the editor window that the user sees.
class WindowTexts
{
    Q_DECLARE_TR_FUNCTIONS(WindowTexts)

public:
    static QString sourceCode()
    {
        return tr("Source Code");
    }
    static QString htmlPreview()
    {
        return tr("HTML Preview");
    }
    static QString clearHtml()
    {
        return tr("Clear HTML");
    }
    static QString insertHtmlTags()
    {
        return tr("Insert HTML Tags");
    }
    static QString update()
    {
        return tr("UPDATE!");
    }
    static QString autoUpdate()
    {
        return tr("Auto Update:");
    }
    static QString on()
    {
        return tr("On");
    }
    static QString off()
    {
        return tr("Off");
    }
    static QString undo()
    {
        return tr("Undo");
    }
    static QString redo()
    {
        return tr("Redo");
    }
    static QString couldNotOpenLink(const QString &url)
    {
        return tr("%1 could not open %2: the desktop has no program for it (xdg-open).")
            .arg(AppTexts::appTitle(), url);
    }
};
