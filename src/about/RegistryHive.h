#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// A read-only registry: typed values under Windows-style key paths, read from a hive file
// in the text form of a registry export:
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Key]
//   "Text"="a string"              ; type 1, stored with its final zero byte
//   "Number"=dword:0000001f        ; type 4, four bytes, least significant first
//   "Raw"=hex(2):41,42,00          ; any type, the bytes as given
//
// The three calls behave as the registry's own do: return codes, types, data as bytes and
// sizes in bytes. Key paths and value names compare without regard to case.
class RegistryHive
{
public:
    using HKEY = quintptr;
    static constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
    static constexpr long ERROR_SUCCESS = 0;
    static constexpr long ERROR_FILE_NOT_FOUND = 2;
    static constexpr long ERROR_INVALID_HANDLE = 6;
    static constexpr long ERROR_MORE_DATA = 234;
    static constexpr quint32 REG_SZ = 1;
    static constexpr quint32 REG_EXPAND_SZ = 2;
    static constexpr quint32 REG_DWORD = 4;

    // An empty hive; load() fills it.
    RegistryHive() = default;
    // Reads a hive file; false (and an empty hive) when it cannot be read.
    bool load(const QString &path);
    void loadText(const QString &text);

    long RegOpenKeyExA(HKEY hKey, const QByteArray &lpSubKey, quint32 ulOptions, quint32 samDesired,
                       HKEY *phkResult);
    // lpData is a buffer of *lpcbData bytes; on return *lpcbData is the data's size.
    long RegQueryValueExA(HKEY hKey, const QByteArray &lpValueName, quint32 *lpReserved,
                          quint32 *lpType, char *lpData, quint32 *lpcbData) const;
    long RegCloseKey(HKEY hKey);

private:
    struct Value
    {
        quint32 type = 0;
        QByteArray data;
    };
    QHash<QString, QHash<QString, Value>> m_keys; // lower-cased full key path -> values
    QHash<HKEY, QString> m_open;
    HKEY m_nextHandle = 0x1000;
};
