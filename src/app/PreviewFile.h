#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryDir;

// The fixed preview file "temp.html" in a private per-user folder. Each write replaces
// its contents whole; a link planted at its path is removed, never written through.
class PreviewFile
{
public:
    // Uses folder when given; otherwise the "larkspire" folder of the per-user runtime
    // folder, or a private temporary folder when that cannot be had.
    explicit PreviewFile(const QString &folder = QString());
    ~PreviewFile();
    PreviewFile(const PreviewFile &) = delete;
    PreviewFile &operator=(const PreviewFile &) = delete;

    QString path() const { return m_path; }
    // Writes bytes as the whole file. On failure returns false and sets *error.
    bool write(const QByteArray &bytes, QString *error) const;

private:
    std::unique_ptr<QTemporaryDir> m_fallback;
    QString m_path;
};
