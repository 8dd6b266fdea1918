#include "about/SysInfo.h"

#include "about/AboutTexts.h"
#include "platform/Launcher.h"
#include "platform/MessageBoxes.h"

#include <QByteArray>
#include <QProcess>

namespace {

// Registry paths are Windows-style.
QString toLocalPath(QString path)
{
    return path.replace(u'\\', u'/');
}

} // namespace

SysInfo::SysInfo(RegistryHive &registry, Launcher &launcher, MessageBoxes &messages)
    : m_registry(registry), m_launcher(launcher), m_messages(messages)
{
}

bool SysInfo::GetKeyValue(RegistryHive::HKEY KeyRoot, const QString &KeyName,
                          const QString &SubKeyRef, QString &KeyVal)
{
    RegistryHive::HKEY hKey = 0;
    auto fail = [&] {
        KeyVal.clear();
        m_registry.RegCloseKey(hKey);
        return false;
    };
    if (m_registry.RegOpenKeyExA(KeyRoot, KeyName.toUtf8(), 0, 0x2003F, &hKey) != 0)
        return fail();
    QByteArray buffer(1024, '\0');
    quint32 size = 1024;
    quint32 type = 0;
    if (m_registry.RegQueryValueExA(hKey, SubKeyRef.toUtf8(), nullptr, &type, buffer.data(),
                                    &size) != 0)
        return fail();
    if (size == 0) {
        // No last byte to test: the trim step fails, and the caller reports it.
        m_registry.RegCloseKey(hKey);
        throw RegistryError{};
    }
    const QByteArray kept = buffer.left(buffer.at(size - 1) == '\0' ? size - 1 : size);
    if (type == RegistryHive::REG_SZ) {
        KeyVal = QString::fromUtf8(kept);
    } else if (type == RegistryHive::REG_DWORD) {
        // Each byte as hexadecimal digits without leading zero, from the last to the first.
        for (qsizetype i = kept.size() - 1; i >= 0; --i)
            KeyVal += QString::number(quint8(kept.at(i)), 16).toUpper();
        KeyVal = QStringLiteral("&h") + KeyVal;
    }
    m_registry.RegCloseKey(hKey);
    return true;
}

bool SysInfo::startCommandLine(const QString &commandLine)
{
    // A value that names a file as a whole is that program, spaces, quotes and all, as a
    // registry path usually stands unquoted; anything else is split into words.
    if (m_launcher.isFile(commandLine))
        return m_launcher.startProgram(commandLine, {});
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    return m_launcher.startProgram(program, words);
}

void SysInfo::StartSysInfo()
{
    try {
        QString path;
        if (GetKeyValue(RegistryHive::HKEY_LOCAL_MACHINE,
                        QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                        QStringLiteral("PATH"), path)) {
            if (startCommandLine(toLocalPath(path)))
                return;
        } else if (GetKeyValue(RegistryHive::HKEY_LOCAL_MACHINE,
                               QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                               QStringLiteral("MSINFO"), path)) {
            // The path is the program itself, never a command line to split.
            const QString tool = toLocalPath(path + QStringLiteral("\\MSINFO32.EXE"));
            if (m_launcher.isFile(tool) && m_launcher.startProgram(tool, {}))
                return;
        }
    } catch (const RegistryError &) {
    }
    m_messages.show(AboutTexts::sysInfoUnavailable(), AppTexts::appTitle(),
                    MessageBoxes::Buttons::Ok, MessageBoxes::Icon::None);
}
