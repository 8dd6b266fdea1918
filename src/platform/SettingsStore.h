#pragma once

#include <QString>

// The per-user settings store, read only.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // The stored text of key in section of application, or defaultValue when it is absent.
    virtual QString value(const QString &application, const QString &section, const QString &key,
                          const QString &defaultValue) const = 0;
};
