/*
 * Supplies each About-box string as a static function, translated under the AboutTexts context
 * through tr(). The caption, title and disclaimer are built from the product name and web address
 * that AppTexts supplies.
 */
#pragma once

#include "text/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the About box that the user sees.
class AboutTexts
{
    Q_DECLARE_TR_FUNCTIONS(AboutTexts)

public:
    static QString caption()
    {
        return tr("About %1").arg(AppTexts::appTitle());
    }
    static QString version()
    {
        return tr("Build 1.0");
    }
    static QString maker()
    {
        return tr("Larkspire Labs");
    }
    static QString title()
    {
        // Joins the translated maker and the untranslated product title with an en dash that has a
        // space on each side; the joining text itself is never translated.
        return maker() + QStringLiteral(" \u2013 ") + AppTexts::appTitle();
    }
    static QString description()
    {
        return tr("Larkspire is a small, fast and easy to use website building application. Enjoy "
                  "using it to build the website of your dreams!");
    }
    static QString disclaimer()
    {
        // One arg() call fills %1 with the maker and %2 with the product web address.
        return tr("Copyright \u00a9 2026 %1. All rights reserved. %2")
            .arg(maker(), AppTexts::productUrl());
    }
    static QString ok()
    {
        return tr("OK");
    }
    static QString systemInfo()
    {
        return tr("&System Info...");
    }
    static QString sysInfoUnavailable()
    {
        return tr("System Information Is Unavailable At This Time");
    }
};
