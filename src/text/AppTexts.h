#pragma once

#include <QString>

// The program's name and address, which every part of it shows as they stand.
class AppTexts
{
public:
    static QString appTitle() { return QStringLiteral("Larkspire"); }
    static QString productUrl() { return QStringLiteral("https://larkspire.example.org/"); }
};
