#pragma once

#include "platform/PreviewRules.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// What the preview's local server answers to a request of the page shown. The page is
// served at its own file's path (a page without a file, at the preview file's), so a relative
// reference names the file beside the page and an absolute one the file at that path, as
// for a page opened from disk. The preview file is what the page's own path serves; the
// other editors' preview folders stay private. Only what a page's own tags load is served:
// documents, frames, style sheets, scripts, images, fonts and media; a script's own read
// (fetch, XMLHttpRequest, a module or JSON import, a worker) is refused here, and the
// browser's cross-origin rules keep the rest unreadable to the page's scripts.
class PreviewAccess : public PreviewRules
{
    Q_DECLARE_TR_FUNCTIONS(PreviewAccess)

public:
    void setFiles(const QString &previewFile, const QString &pageFile) override
    {
        setPreviewFile(previewFile);
        setPageFile(pageFile);
    }
    // The preview file, and the folder of every editor's preview folders around it.
    void setPreviewFile(const QString &path);
    // The page's own file; empty for a page without one.
    void setPageFile(const QString &path);
    QString pagePath() const override;

    Decision decide(const QString &path, const QByteArray &dest,
                    const QByteArray &mode) const override;

    // path with "." and ".." resolved as a browser resolves them: ".." at the root stays
    // at the root.
    static QString normalised(const QString &path);

private:
    bool isPrivate(const QString &path) const;

    QString m_previewFile;
    QString m_previewRoot; // the folder holding every editor's preview folder
    QString m_pageFile;
};
