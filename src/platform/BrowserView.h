#pragma once

#include <QString>

// What a refresh changed in the page's text since the refresh before it: removed characters
// at start gave way to text, leaving a text of length characters; or, when whole, text is the
// whole text.
struct TextChange
{
    bool whole = true;
    qsizetype start = 0;
    qsizetype removed = 0;
    QString text;
    qsizetype length = 0;
    bool reload = false;      // the page is to be loaded anew, whatever changed
    bool morePending = false; // further refreshes are on their way
};

// The preview's web-browser view, as the refresh logic drives it.
class BrowserView
{
public:
    virtual ~BrowserView() = default;
    // Starts loading and showing the local file; returns at once.
    virtual void navigate(const QString &localPath) = 0;
    // Shows the local file again after a refresh that made change. A view that can change the
    // page it shows in place does so; others load the file.
    virtual void refresh(const QString &localPath, const TextChange &change)
    {
        Q_UNUSED(change);
        navigate(localPath);
    }
    // True when the next refresh should bring the whole text rather than what changed.
    virtual bool wantsWholeText() const { return false; }
    // The page's own file (empty for a page without one): the page is shown at its path, so
    // its relative references load from its folder.
    virtual void setPageFile(const QString &path) = 0;
    // Shows a one-line notice in place of the page, until the next navigate().
    virtual void showNotice(const QString &text) = 0;
    // The default text encoding for pages that do not declare one (a WHATWG label).
    virtual void setDefaultTextEncoding(const QString &encoding) = 0;
};
