/*
 * Reads and writes the start-up settings through SettingsStore under one section and group, and
 * turns the stored undo count text into a number.
 */
#include "app/StartupSettings.h"

#include "platform/SettingsStore.h"

namespace StartupSettings {

QString readUndoCountText(const SettingsStore &settings)
{
    return settings.value(QStringLiteral("Larkspire"), QStringLiteral("Settings"),
                          QStringLiteral("UndoCount"), QString::number(kDefaultUndoCount));
}

bool readTypingHelp(const SettingsStore &settings)
{
    return settings.value(QStringLiteral("Larkspire"), QStringLiteral("Settings"),
                          QStringLiteral("TypingHelp"), QStringLiteral("1")) != u"0";
}

void writeTypingHelp(SettingsStore &settings, bool on)
{
    settings.setValue(QStringLiteral("Larkspire"), QStringLiteral("Settings"),
                      QStringLiteral("TypingHelp"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<qint32> toWholeNumber(const QString &text)
{
    bool ok = false;
    // Only surrounding spaces are forgiven: " 25 " gives 25, while "25a" or a value outside qint32
    // makes toInt fail and gives nullopt.
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

qint32 undoLimitFromText(const QString &text)
{
    return toWholeNumber(text).value_or(kDefaultUndoCount);
}

} // namespace StartupSettings
