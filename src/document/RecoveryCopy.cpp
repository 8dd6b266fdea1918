/*
 * Builds and parses the recovery copy files: one compact JSON header line, then the page text as
 * raw UTF-16. newPath names a copy file, header and encode produce its bytes, and read checks and
 * parses them back, so the key names and value forms in header must match what read expects. left
 * scans a folder for copies, keeps those whose lock no running editor holds, and sorts them newest
 * first.
 */
#include "document/RecoveryCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// read rejects any file whose header names a different format.
constexpr QLatin1StringView kFormat("larkspire-recovery-1");
// Shared by newPath and the name filter in left, so left lists only copy files.
constexpr QLatin1StringView kSuffix(".recovery");

// Any code page other than Windows1252 is written as utf-8, and read turns it back into Utf8.
QString codePageName(CodePage codePage)
{
    return codePage == CodePage::Windows1252 ? QStringLiteral("windows-1252")
                                             : QStringLiteral("utf-8");
}

} // namespace

namespace RecoveryCopies {

// XDG_STATE_HOME counts only when it is set and absolute, as the XDG base directory rules require;
// otherwise ~/.local/state is used.
QString defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/larkspire/recovery");
}

// mkpath also succeeds when the folder already exists, so the chmod that follows narrows an
// existing folder to owner-only as well.
bool makeFolder(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

QString newPath(const QString &folder)
{
    // Gives folder/pid-16 hex digits.suffix. The random part keeps two editors that share a pid
    // from sharing a file.
    return QStringLiteral("%1/%2-%3%4")
        .arg(folder)
        .arg(QCoreApplication::applicationPid())
        .arg(qulonglong(QRandomGenerator::global()->generate64()), 16, 16, QChar(u'0'))
        .arg(kSuffix);
}

// length is passed on its own so the writer can give the size of a text held in pieces without
// joining it.
QByteArray header(const RecoveryCopy &copy, qsizetype length)
{
    const DiskStamp &disk = copy.page.disk;
    const QJsonObject header{
        {QStringLiteral("format"), QString(kFormat)},
        {QStringLiteral("lock"), copy.lockPath},
        {QStringLiteral("file"), copy.page.fileName},
        {QStringLiteral("title"), copy.page.fileTitle},
        {QStringLiteral("codePage"), codePageName(copy.page.codePage)},
        {QStringLiteral("lineEnds"),
         copy.page.lineEnds == LineEnds::Lf ? QStringLiteral("lf") : QStringLiteral("crlf")},
        {QStringLiteral("saved"), copy.saved.toMSecsSinceEpoch()},
        {QStringLiteral("length"), qint64(length)},
        {QStringLiteral("disk"),
         disk.known ? QJsonObject{{QStringLiteral("size"), disk.size},
                                  {QStringLiteral("modified"), QString::number(disk.modifiedNs)},
                                  {QStringLiteral("hash"), QString::number(disk.hash)}}
                    : QJsonObject{}},
    };
    // Compact JSON escapes newlines inside strings, so the header is exactly one line, and read
    // requires this ending '\n'.
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray encode(const RecoveryCopy &copy)
{
    // UTF-16 in the machine's order: the copy is read back on the machine that wrote it.
    return header(copy, copy.text.size())
        .append(reinterpret_cast<const char *>(copy.text.constData()),
                copy.text.size() * qsizetype(sizeof(QChar)));
}

std::optional<RecoveryCopy> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A header longer than the limit comes back without its '\n' and is rejected.
    const QByteArray line = file.readLine(64 * 1024);
    const QJsonObject header = QJsonDocument::fromJson(line).object();
    if (!line.endsWith('\n') || header.value(QStringLiteral("format")).toString() != kFormat)
        return std::nullopt;
    // A missing length defaults to -1 and fails the check below. The rest of the file must be
    // exactly length × 2 bytes: a length of 10 needs 20 bytes after the header, so a short or
    // overlong file gives nullopt.
    const qint64 length = header.value(QStringLiteral("length")).toInteger(-1);
    const qint64 bytes = length * qint64(sizeof(QChar));
    if (length < 0 || file.size() - file.pos() != bytes)
        return std::nullopt;
    RecoveryCopy copy;
    copy.path = path;
    copy.lockPath = header.value(QStringLiteral("lock")).toString();
    copy.page.fileName = header.value(QStringLiteral("file")).toString();
    copy.page.fileTitle = header.value(QStringLiteral("title")).toString();
    copy.page.codePage =
        header.value(QStringLiteral("codePage")).toString() == codePageName(CodePage::Windows1252)
            ? CodePage::Windows1252
            : CodePage::Utf8;
    // A copy that names no line ends is from a page of CR LF lines.
    copy.page.lineEnds = header.value(QStringLiteral("lineEnds")).toString() == u"lf"
                             ? LineEnds::Lf
                             : LineEnds::CrLf;
    // A missing time reads as 0, the epoch.
    copy.saved = QDateTime::fromMSecsSinceEpoch(header.value(QStringLiteral("saved")).toInteger());
    const QJsonObject disk = header.value(QStringLiteral("disk")).toObject();
    // An empty disk object is how header writes an unknown stamp, so the default DiskStamp is
    // kept.
    if (!disk.isEmpty()) {
        copy.page.disk.known = true;
        copy.page.disk.size = disk.value(QStringLiteral("size")).toInteger();
        copy.page.disk.modifiedNs = disk.value(QStringLiteral("modified")).toString().toLongLong();
        copy.page.disk.hash = disk.value(QStringLiteral("hash")).toString().toULongLong();
    }
    copy.text.resize(length);
    if (file.read(reinterpret_cast<char *>(copy.text.data()), bytes) != bytes)
        return std::nullopt;
    return copy;
}

QList<RecoveryCopy> left(const QString &folder,
                         const std::function<bool(const QString &lockPath)> &editorRuns)
{
    QList<RecoveryCopy> copies;
    const QDir dir(folder);
    // Copies that cannot be read are skipped here but never deleted.
    for (const QString &name : dir.entryList({u'*' + QString(kSuffix)}, QDir::Files)) {
        auto copy = read(dir.filePath(name));
        if (copy && !editorRuns(copy->lockPath))
            copies.append(std::move(*copy));
    }
    // The stable sort keeps directory order among copies with equal times.
    std::stable_sort(
        copies.begin(), copies.end(),
        [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.saved > b.saved; });
    return copies;
}

} // namespace RecoveryCopies
