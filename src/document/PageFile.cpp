#include "document/PageFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// True when a CR that is not the last character is not followed by LF. Branch-free, so
// the compiler turns it into vector code.
bool hasLoneCr(const unsigned char *s, qsizetype n)
{
    // A byte-wide flag keeps the vector code narrow.
    unsigned char lone = 0;
    for (qsizetype i = 0; i + 1 < n; ++i)
        lone |= (s[i] == '\r') & (s[i + 1] != '\n');
    return lone != 0;
}

// The line rules: CR or CR LF ends a line, a lone LF is an ordinary character, and every
// line comes back followed by CR LF. loneCr tells whether some CR other than the last
// character is not followed by LF.
QString toLines(const QString &decoded, bool loneCr)
{
    const qsizetype n = decoded.size();
    if (n == 0)
        return decoded;
    const bool endsWithLineEnd = decoded.endsWith(u'\r') || decoded.endsWith(u"\r\n");
    // Usual case: every CR already starts a CR LF, so the text stays as it is.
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

} // namespace

namespace PageFile {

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
    // Read in pieces and look for lone CRs in each while it is still in the cache. CR and
    // LF are single bytes in both code pages, so the bytes tell whether any line end needs
    // rewriting.
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray bytes(qMax<qint64>(file.size(), 0), Qt::Uninitialized);
    qsizetype have = 0;
    bool loneCr = false;
    for (;;) {
        if (have == bytes.size()) {
            if (file.atEnd())
                break;
            bytes.resize(bytes.size() + kPiece); // the file grew, or tells no size
        }
        const qint64 got = file.read(bytes.data() + have, std::min(kPiece, bytes.size() - have));
        if (got < 0) {
            *error = file.errorString();
            return std::nullopt;
        }
        if (got == 0)
            break;
        const qsizetype from = have > 0 ? have - 1 : 0; // the pair across the seam too
        loneCr =
            loneCr || hasLoneCr(reinterpret_cast<const unsigned char *>(bytes.constData()) + from,
                                have + got - from);
        have += got;
    }
    bytes.resize(have);
    Loaded loaded;
    loaded.text = toLines(CodePages::decode(bytes, &loaded.codePage), loneCr);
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
    bool ok =
        file.write(data) == data.size() && file.flush() && file.error() == QFileDevice::NoError;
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
