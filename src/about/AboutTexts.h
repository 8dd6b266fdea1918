#pragma once

#include "app/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the About box that the user sees.
namespace AboutTexts {
using AppTexts::appTitle;

inline QString tr(const char *text)
{
    return QCoreApplication::translate("frmAbout", text);
}

inline QString caption()
{
    return tr("About ") + appTitle();
}
inline QString version()
{
    return tr("Build 1.0");
}
inline QString maker()
{
    return tr("Larkspire Labs");
}
inline QString title()
{
    return maker() + QStringLiteral(" \u2013 ") + appTitle();
}
inline QString description()
{
    return tr("Larkspire is a small, fast and easy to use website building application. Enjoy "
              "using it to build the website of your dreams!");
}
inline QString disclaimer()
{
    return tr("Copyright \u00a9 2026 ") + maker() + tr(". All rights reserved. ") +
           AppTexts::productUrl();
}
inline QString ok()
{
    return tr("OK");
}
inline QString systemInfo()
{
    return tr("&System Info...");
}
inline QString sysInfoUnavailable()
{
    return tr("System Information Is Unavailable At This Time");
}
} // namespace AboutTexts
