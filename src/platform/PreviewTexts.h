#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the preview view shows by itself.
class PreviewTexts
{
    Q_DECLARE_TR_FUNCTIONS(PreviewTexts)

public:
    static QString pageDialogTitle() { return tr("Message from the page"); }
    static QString dialogsNotShown(int count)
    {
        return tr("The page asked for %n more dialog box(es); they are not shown.", nullptr, count);
    }
    static QString pageNotAnswering()
    {
        return tr("The page stopped answering, so the preview ended it. The next refresh shows "
                  "the page again.");
    }
    static QString previewStopped()
    {
        return tr("The preview stopped. The next refresh shows the page again.");
    }
};
