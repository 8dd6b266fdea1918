#pragma once

#include "platform/SettingsStore.h"

// Settings through QSettings, organisation "Larkspire", one group per section.
class QtSettingsStore : public SettingsStore
{
public:
    QString value(const QString &application, const QString &section, const QString &key,
                  const QString &defaultValue) const override;
    void setValue(const QString &application, const QString &section, const QString &key,
                  const QString &value) override;
};
