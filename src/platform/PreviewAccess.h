#pragma once

#include <QString>

// Which local files the preview's page may load, and from where. The page is shown from the
// preview file in a private folder; its relative references are taken as references from
// the page's own folder, so they load what the page loads from disk. Scripts never read a
// local file, and documents (frames) outside the page's folders never load, so a previewed
// page cannot read the user's files.
class PreviewAccess
{
public:
    // How a request uses what it loads.
    enum class Use
    {
        Document,  // the preview's own page, or a page a link leads to
        Frame,     // a frame or object: a document the page's script could read
        Resource,  // an image, style sheet, script, font or media a tag loads
        ScriptRead // XMLHttpRequest, fetch, and every other request made to read data
    };

    struct Decision
    {
        bool allowed = true;
        QString path; // the file to load instead; empty to load the one asked for
    };

    // The preview file the page is shown from.
    void setPreviewFile(const QString &path);
    // The folder of the page's own file; empty for a page without a file.
    void setPageFolder(const QString &folder);
    QString pageFolder() const { return m_pageFolder; }

    // What to do with a request for the local file at path (absolute). redirected: the
    // request follows a redirect this decided, so path is already the page's file.
    Decision decide(const QString &path, Use use, bool redirected = false) const;

    // path with "." and ".." resolved as a browser resolves them: ".." at the root stays
    // at the root.
    static QString normalised(const QString &path);

private:
    // The file at path as a reference of the page, when it is one: a request into the
    // preview folder, or one that climbed out of it by "..".
    QString mapped(const QString &path) const;
    bool inSiteFolder(const QString &path) const;

    QString m_previewFile;
    QString m_previewFolder;
    QString m_pageFolder;
};
