#pragma once

#include "platform/CommonDialogs.h"

#include <QString>
#include <QStringList>

// Qt's file, font and colour dialogs over the common dialog's settings.
class QtCommonDialogs : public CommonDialogs
{
public:
    std::optional<QString> ShowOpen(const CommonDialog &cd) override;
    std::optional<QString> ShowSave(const CommonDialog &cd) override;
    Result ShowFont(CommonDialog &cd) override;
    Result ShowColor(CommonDialog &cd) override;

    // "c:/My Documents" and "C:\My Documents" are the user's documents folder; other
    // Windows-style paths get forward slashes.
    static QString mapInitDir(const QString &initDir);
    // "Description (*.a)|*.a;*.b|..." as Qt's name filters, "*" standing for "*.*".
    static QStringList nameFilters(const QString &filter);
};
