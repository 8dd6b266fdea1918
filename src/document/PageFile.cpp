#include "document/PageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PageFile {

QString toLines(const QString &decoded)
{
    const qsizetype n = decoded.size();
    if (n == 0)
        return decoded;
    const bool endsWithLineEnd = decoded.endsWith(u'\r') || decoded.endsWith(u"\r\n");
    // Usual case: every CR already starts a CR LF, so the text stays as it is.
    bool loneCr = false;
    for (qsizetype at = decoded.indexOf(u'\r'); at >= 0; at = decoded.indexOf(u'\r', at + 1)) {
        if (at + 1 >= n || decoded.at(at + 1) != u'\n') {
            loneCr = at + 1 < n; // a CR at the very end is handled by the final check
            if (loneCr)
                break;
        }
    }
    QString out;
    if (!loneCr) {
        out = decoded;
        if (out.endsWith(u'\r'))
            out += u'\n';
    } else {
        out.reserve(n + n / 16 + 2);
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = decoded.at(i);
            if (c == u'\r') {
                out += u"\r\n";
                if (i + 1 < n && decoded.at(i + 1) == u'\n')
                    ++i;
            } else {
                out += c;
            }
        }
    }
    if (!endsWithLineEnd)
        out += u"\r\n";
    return out;
}

std::optional<Loaded> ReadTextFile(const QString &sPath, QString *error)
{
    if (sPath.isEmpty()) {
        *error = QStringLiteral("no file name");
        return std::nullopt;
    }
    QFile file(sPath);
    if (QFileInfo(sPath).isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    Loaded loaded;
    loaded.text = toLines(CodePages::decode(bytes, &loaded.codePage));
    return loaded;
}

bool WriteTextFile(const QString &sPath, const QString &text, CodePage codePage, QString *error)
{
    if (sPath.isEmpty()) {
        *error = QStringLiteral("no file name");
        return false;
    }
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray data = CodePages::encode(text + QStringLiteral("\r\n"), codePage);
    // A full disk can give a short write that commit() would still accept.
    bool ok = file.write(data) == data.size() && file.flush() &&
              file.error() == QFileDevice::NoError;
    if (!ok) {
        *error = file.errorString();
        file.cancelWriting();
    }
    if (!file.commit() && ok) {
        *error = file.errorString();
        ok = false;
    }
    return ok;
}

} // namespace PageFile
