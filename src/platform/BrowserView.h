#pragma once

#include <QString>

// The preview's web-browser view, as the refresh logic drives it.
class BrowserView
{
public:
    virtual ~BrowserView() = default;
    // Starts loading and showing the local file; returns at once.
    virtual void navigate(const QString &localPath) = 0;
    // The page's own file (empty for a page without one): the page is shown at its path, so
    // its relative references load from its folder.
    virtual void setPageFile(const QString &path) = 0;
    // Shows a one-line notice in place of the page, until the next navigate().
    virtual void showNotice(const QString &text) = 0;
    // The default text encoding for pages that do not declare one (a WHATWG label).
    virtual void setDefaultTextEncoding(const QString &encoding) = 0;
};
