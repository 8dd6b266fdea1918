#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the preview view shows by itself.
namespace PreviewTexts {
inline QString tr(const char *text, int n = -1)
{
    return QCoreApplication::translate("WebEnginePreview", text, nullptr, n);
}

inline QString pageDialogTitle()
{
    return tr("Message from the page");
}
inline QString dialogsNotShown(int count)
{
    return tr("The page asked for %n more dialog box(es); they are not shown.", count);
}
inline QString pageNotAnswering()
{
    return tr("The page stopped answering, so the preview ended it. The next refresh shows the "
              "page again.");
}
inline QString previewStopped()
{
    return tr("The preview stopped. The next refresh shows the page again.");
}
} // namespace PreviewTexts
