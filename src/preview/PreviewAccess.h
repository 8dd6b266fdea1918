#pragma once

#include "platform/PreviewRules.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the preview's local server answers to a request of the page shown. The page is
// served at its own file's path (a page without a file, at the preview file's), so a relative
// reference names the file beside the page and an absolute one the file at that path, as
// for a page opened from disk.
//
// Only the page's site is served, never the disk: regular files under its root, which is
// the page's folder widened to the highest folder its own references reach, but never to
// the home folder, above it, or "/". Below the root nothing hidden (a name starting with a
// dot) is served, nor the editors' own folders, nor a link that leads out of the root. Only
// what a page's own tags load is served, each as the type its name gives and only to a load
// of that kind (a style sheet only as a style sheet, ...); a script's own read (fetch,
// XMLHttpRequest, a JSON import, a worker) is refused.
class PreviewAccess : public PreviewRules
{
    Q_DECLARE_TR_FUNCTIONS(PreviewAccess)

public:
    // home: the folder the site's root never reaches; the user's home by default.
    explicit PreviewAccess(QString home = QString());

    void setFiles(const QString &previewFile, const QString &pageFile) override;
    QString pagePath() const override;
    Decision decide(const QString &path, const QByteArray &dest,
                    const QByteArray &mode) const override;

    // The folder the page's site is served from, worked out from the preview file.
    QString siteRoot() const;

    // path with "." and ".." resolved as a browser resolves them: ".." at the root stays
    // at the root.
    static QString normalised(const QString &path);
    // The absolute paths the page's text names that climb out of its folder ("/...",
    // "../..."), relative to pageFolder.
    static QStringList climbingReferences(const QString &text, const QString &pageFolder);

private:
    bool isPrivate(const QString &path) const;
    bool mayWidenTo(const QString &folder) const;

    QString m_home;
    QStringList m_private; // the editor's recovery copies and settings
    QString m_previewRoot; // the folder holding every editor's preview folder
    QString m_previewFile;
    QString m_pageFile;
    mutable QString m_root; // worked out at the first request after the files change
};
