#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryDir;

// The fixed preview file "temp.html" in a folder of this editor's own, inside a private
// per-user folder that every running editor shares. Each write replaces its contents whole;
// a link planted at its path is removed, never written through. The folder stays when the
// editor ends; the next editor to start clears the folders of editors no longer running.
class PreviewFile
{
public:
    // Uses root when given; otherwise the "larkspire" folder of the per-user runtime
    // folder, or a private temporary folder when that cannot be had.
    explicit PreviewFile(const QString &root = QString());
    ~PreviewFile();
    PreviewFile(const PreviewFile &) = delete;
    PreviewFile &operator=(const PreviewFile &) = delete;

    QString path() const { return m_path; }
    // The lock file this editor holds while it runs; empty when it has none.
    QString lockPath() const { return m_lockPath; }
    // Makes bytes the whole file. On failure returns false and sets *error.
    bool write(const QByteArray &bytes, QString *error) const
    {
        return writeAt(m_path, bytes, error);
    }
    // The same for the preview file at path (empty when there is none), for a writer that
    // may outlive this object. The first unchanged bytes are taken to be in the file
    // already, from the last write, and are written again only when the file is not as
    // long as that.
    static bool writeAt(const QString &path, const QByteArray &bytes, QString *error,
                        qsizetype unchanged = 0);

private:
    // Takes a folder of our own in root, marked as in use for as long as we run.
    bool claimFolder(const QString &root);

    std::unique_ptr<QTemporaryDir> m_fallback;
    int m_lock = -1; // held locked while this editor runs
    QString m_lockPath;
    QString m_path;
};
