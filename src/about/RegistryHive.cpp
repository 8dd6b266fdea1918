/*
 * Parses the text of a registry export into a map from lower-cased key paths to named, typed byte
 * values. It then answers open, query and close calls against that map with registry-style return
 * codes. A hive must be loaded before any key can be opened. RegOpenKeyExA hands out a new handle
 * from a counter and records the key path for it; RegQueryValueExA looks values up through that
 * handle, and RegCloseKey forgets the handle.
 */
#include "about/RegistryHive.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

namespace {

// Only HKEY_LOCAL_MACHINE maps to a path prefix; any other root gives an empty name, which
// RegOpenKeyExA reports as an invalid handle.
QString rootName(RegistryHive::HKEY root)
{
    return root == RegistryHive::HKEY_LOCAL_MACHINE ? QStringLiteral("hkey_local_machine")
                                                    : QString();
}

// Drops the outer quotes and keeps the character after each backslash, so "a\"b" becomes a"b. A
// backslash just before the closing quote is kept as it is.
QString unquote(const QString &quoted)
{
    QString out;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted.at(i) == u'\\' && i + 2 < quoted.size())
            ++i;
        out += quoted.at(i);
    }
    return out;
}

} // namespace

bool RegistryHive::load(const QString &path)
{
    // Cleared first, so a file that cannot be opened leaves an empty hive rather than the previous
    // one; loadText alone does not clear, so calling it twice merges the keys.
    m_keys.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadText(QString::fromUtf8(file.readAll()));
    return true;
}

void RegistryHive::loadText(const QString &text)
{
    // The value's spec is everything after the equals sign, with the spaces on both sides trimmed.
    static const QRegularExpression valueLine(
        QStringLiteral(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*=\s*(.*?)\s*$)re"));
    static const QRegularExpression hexType(QStringLiteral(R"re(^hex(?:\((\d+)\))?:(.*)$)re"));
    QString key;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A section header becomes the current key, lower-cased; indexing creates the key even
            // when no values follow, so such a key can still be opened.
            key = line.mid(1, line.size() - 2).toLower();
            m_keys[key];
            continue;
        }
        const auto m = valueLine.match(line);
        // Value lines before any section header, and lines in no value form, are skipped.
        if (!m.hasMatch() || key.isEmpty())
            continue;
        const QString name = m.captured(1)
                                 .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                                 .replace(QStringLiteral("\\\\"), QStringLiteral("\\"))
                                 .toLower();
        const QString spec = m.captured(2);
        Value value;
        if (spec.startsWith(u'"')) {
            value.type = REG_SZ;
            value.data = unquote(spec).toUtf8() + QByteArray(1, '\0');
        } else if (spec.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
            // Hex digits after dword:, stored least significant byte first, so 0000001f gives the
            // bytes 1f 00 00 00.
            const quint32 n = spec.mid(6).toUInt(nullptr, 16);
            value.type = REG_DWORD;
            for (int i = 0; i < 4; ++i)
                value.data.append(char((n >> (8 * i)) & 0xFF));
        } else if (const auto h = hexType.match(spec); h.hasMatch()) {
            // Plain hex: gives type 3, and hex(N): gives type N; each comma-separated pair becomes
            // one byte.
            value.type = h.captured(1).isEmpty() ? 3 : h.captured(1).toUInt();
            for (const QString &byte : h.captured(2).split(u',', Qt::SkipEmptyParts))
                value.data.append(char(byte.trimmed().toUInt(nullptr, 16)));
        } else {
            continue;
        }
        m_keys[key].insert(name, value);
    }
}

long RegistryHive::RegOpenKeyExA(HKEY hKey, const QByteArray &lpSubKey, quint32, quint32,
                                 HKEY *phkResult)
{
    const QString root = rootName(hKey);
    if (root.isEmpty())
        return ERROR_INVALID_HANDLE;
    // Built with the same root prefix and lower-casing as the section headers, so SOFTWARE\X
    // matches [HKEY_LOCAL_MACHINE\Software\X].
    const QString path = root + u'\\' + QString::fromUtf8(lpSubKey).toLower();
    if (!m_keys.contains(path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = m_nextHandle++;
    // Each open takes a new handle, so opening the same key twice gives two handles that are
    // closed separately.
    m_open.insert(*phkResult, path);
    return ERROR_SUCCESS;
}

long RegistryHive::RegQueryValueExA(HKEY hKey, const QByteArray &lpValueName, quint32 *,
                                    quint32 *lpType, char *lpData, quint32 *lpcbData) const
{
    const auto key = m_open.constFind(hKey);
    if (key == m_open.constEnd())
        return ERROR_INVALID_HANDLE;
    const auto &values = m_keys.value(*key);
    const auto value = values.constFind(QString::fromUtf8(lpValueName).toLower());
    if (value == values.constEnd())
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = value->type;
    const quint32 size = quint32(value->data.size());
    // When the buffer is too small, only the needed size is written back. When there is no buffer
    // at all, the call succeeds and reports just the type and the size.
    if (lpData && size > *lpcbData) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData)
        std::memcpy(lpData, value->data.constData(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

long RegistryHive::RegCloseKey(HKEY hKey)
{
    // Closing an unknown or already-closed handle gives ERROR_INVALID_HANDLE.
    return m_open.remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
