#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The program's texts in the user's language: the first of folders that holds
// "larkspire_<language>.qm" for locale gives the program's own texts, and Qt's own
// translations give the standard buttons and dialogs. Nothing is loaded for a language
// without a translation, and the texts stay as written.
namespace Translations {

// Where the translations are looked for: beside the program in the build tree, then in
// share/larkspire/translations when installed.
QStringList folders();
// Installs the translators for locale into the application; true when the program's own
// texts were found.
bool install(const QLocale &locale, const QStringList &folders);

} // namespace Translations
