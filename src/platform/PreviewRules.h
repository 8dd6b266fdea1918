#pragma once

#include <QByteArray>
#include <QString>

// What the preview's local server may send: the rules it asks of every request of the page
// shown. The server knows HTTP and the view; the rules know which files a page may have.
class PreviewRules
{
public:
    struct Decision
    {
        bool served = true;     // false: refused, or nothing there; the page is told "not found"
        QString file;           // the file to send when served
        QByteArray type;        // its Content-Type
        QString reason;         // why not, for the author, when refused
        bool anyOrigin = false; // a CORS load of the page's own (a font, a module script, ...)
    };

    virtual ~PreviewRules() = default;

    // The preview file, and the page's own file (empty for a page without one).
    virtual void setFiles(const QString &previewFile, const QString &pageFile) = 0;
    // The path the page is served at.
    virtual QString pagePath() const = 0;
    // The answer to a request for path (as the address names it) with the browser's
    // Sec-Fetch-Dest and Sec-Fetch-Mode headers.
    virtual Decision decide(const QString &path, const QByteArray &dest,
                            const QByteArray &mode) const = 0;
};
