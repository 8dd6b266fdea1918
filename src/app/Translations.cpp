/*
 * Finds the program's translation files and installs them, with Qt's own, into the application.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

QStringList folders()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    return {appDir + QStringLiteral("/translations"),
            appDir + QStringLiteral("/../share/larkspire/translations")};
}

bool install(const QLocale &locale, const QStringList &folders)
{
    auto *qt = new QTranslator(QCoreApplication::instance());
    // Qt's base texts come from Qt's own translation folder; a translator that does not load is
    // deleted rather than left installed.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // Folders are tried in order and the first that loads wins, so a file in the build tree
    // shadows an installed one.
    for (const QString &folder : folders) {
        auto *own = new QTranslator(QCoreApplication::instance());
        if (own->load(locale, QStringLiteral("larkspire"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return true;
        }
        delete own;
    }
    return false;
}

} // namespace Translations
