#pragma once

#include <QString>

// The preview's web-browser view, as the refresh logic drives it.
class BrowserView
{
public:
    virtual ~BrowserView() = default;
    // Starts loading and showing the local file; returns at once.
    virtual void navigate(const QString &localPath) = 0;
    // The folder of the page's own file (empty for a page without one): the shown page's
    // relative references load from it.
    virtual void setPageFolder(const QString &folder) = 0;
    // Shows a one-line notice in place of the page, until the next navigate().
    virtual void showNotice(const QString &text) = 0;
    // The default text encoding for pages that do not declare one (a WHATWG label).
    virtual void setDefaultTextEncoding(const QString &encoding) = 0;
};
