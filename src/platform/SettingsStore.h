#pragma once

#include <QString>

// The per-user settings store.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // The stored text of key in section of application, or defaultValue when it is absent.
    virtual QString value(const QString &application, const QString &section, const QString &key,
                          const QString &defaultValue) const = 0;
    virtual void setValue(const QString &application, const QString &section, const QString &key,
                          const QString &value) = 0;
};
