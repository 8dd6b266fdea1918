#include "document/PageFile.h"

#include "platform/CheckedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
QString toLines(QString decoded, bool loneCr)
{
    const qsizetype n = decoded.size();
    if (n == 0)
        return decoded;
    const bool endsWithLineEnd = decoded.endsWith(u'\r') || decoded.endsWith(u"\r\n");
    // Usual case: every CR already starts a CR LF, so the text stays as it is, and is not
    // copied to take its last line end.
    QString out;
    if (!loneCr) {
        out = std::move(decoded);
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

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Opens path for reading only when it is a regular file: a FIFO or a device would block
// the window, or read as something that is not a page. Returns -1 and sets *error.
int openRegularFile(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK so that opening a FIFO with no writer returns at once.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        *error = systemError(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? systemError(EISDIR) : QStringLiteral("Not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

namespace PageFile {

std::optional<Loaded> ReadTextFile(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no file name");
        return std::nullopt;
    }
    const int fd = openRegularFile(path, error);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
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
        // Read until the end, whatever size was reported: files in /proc report none.
        if (have == bytes.size())
            bytes.resize(bytes.size() + kPiece);
        errno = 0;
        const qint64 got = file.read(bytes.data() + have, std::min(kPiece, bytes.size() - have));
        if (got < 0) {
            *error = CheckedFile::reason(file, errno);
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
    loaded.disk = DiskStamps::of(path, bytes);
    QString decoded = CodePages::decode(bytes, &loaded.codePage);
    if (bytes.contains('\n') && !bytes.contains('\r')) {
        loaded.lineEnds = LineEnds::Lf;
        if (!decoded.endsWith(u'\n'))
            decoded += u'\n';
        loaded.text = std::move(decoded);
    } else {
        loaded.text = toLines(std::move(decoded), loneCr);
    }
    return loaded;
}

bool WriteTextFile(const QString &path, const QString &text, CodePage codePage, LineEnds lineEnds,
                   QString *error, bool *oldFileKept, DiskStamp *disk)
{
    // The text ends with its own line end when it came from a page file.
    const QStringView lineEnd = lineEndText(lineEnds);
    const QByteArray data =
        CodePages::encode(text.endsWith(lineEnd) ? text : text + lineEnd.toString(), codePage);
    if (!CheckedFile::writeWhole(path, data, error, oldFileKept))
        return false;
    if (disk)
        *disk = DiskStamps::of(path, data);
    return true;
}

} // namespace PageFile
