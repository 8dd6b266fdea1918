/*
 * Reads or writes one string per call, each opening its own QSettings for the application and
 * entering the section as a group, so nothing is kept between calls.
 */
#include "platform/QtSettingsStore.h"

#include <QSettings>

QString QtSettingsStore::value(const QString &application, const QString &section,
                               const QString &key, const QString &defaultValue) const
{
    QSettings settings(QStringLiteral("Larkspire"), application);
    settings.beginGroup(section);
    const QVariant stored = settings.value(key);
    // Only a missing key gives defaultValue; a stored empty string comes back as it is.
    if (!stored.isValid())
        return defaultValue;
    return stored.toString();
}

void QtSettingsStore::setValue(const QString &application, const QString &section,
                               const QString &key, const QString &value)
{
    QSettings settings(QStringLiteral("Larkspire"), application);
    settings.beginGroup(section);
    settings.setValue(key, value);
}
