#pragma once

#include "about/RegistryHive.h"

#include <QString>

class Launcher;
class MessageBoxes;

// The About box's routines: reading a text value from the registry, and starting the
// System Information tool that the registry names.
class SysInfo
{
public:
    SysInfo(RegistryHive &registry, Launcher &launcher, MessageBoxes &messages);

    // True when the value was read. A value with no data raises RegistryError.
    bool GetKeyValue(RegistryHive::HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                     QString &KeyVal);
    void StartSysInfo();

    struct RegistryError
    {
    };

private:
    // Starts the program a command line names; false when there is none or it cannot start.
    bool startCommandLine(const QString &commandLine);

    RegistryHive &m_registry;
    Launcher &m_launcher;
    MessageBoxes &m_messages;
};
