#pragma once

#include <QString>

#include <optional>

class SettingsStore;

// The per-user settings read at start-up.
namespace StartupSettings {
inline constexpr qint32 kDefaultUndoCount = 100;

// The stored text of "UndoCount", or "100" when it is absent.
QString readUndoCountText(const SettingsStore &settings);

// The text as a 32-bit whole number; nullopt when it is not one.
std::optional<qint32> toWholeNumber(const QString &text);

// What lUndoLimit becomes for the text: the number, or the default when it is not one.
qint32 undoLimitFromText(const QString &text);
// "TypingHelp": end tags and the completion list while typing, on unless stored as "0".
bool readTypingHelp(const SettingsStore &settings);
void writeTypingHelp(SettingsStore &settings, bool on);
} // namespace StartupSettings
