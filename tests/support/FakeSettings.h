/*
 * Stores settings in one hash keyed by application, section and key joined with slashes, and
 * returns the caller's default for any key never set.
 */
#pragma once

#include "platform/SettingsStore.h"

#include <QHash>

// Settings kept in a table: key "application/section/key".
class FakeSettings : public SettingsStore
{
public:
    QHash<QString, QString> values;

    QString value(const QString &application, const QString &section, const QString &key,
                  const QString &defaultValue) const override
    {
        return values.value(application + u'/' + section + u'/' + key, defaultValue);
    }
    void setValue(const QString &application, const QString &section, const QString &key,
                  const QString &value) override
    {
        // insert replaces any earlier value for the same key.
        values.insert(application + u'/' + section + u'/' + key, value);
    }
};
