#pragma once

#include <QCoreApplication>
#include <QString>

// Texts the live preview shows in its view.
class LivePreviewTexts
{
    Q_DECLARE_TR_FUNCTIONS(LivePreviewTexts)

public:
    static QString previewNotWritten(const QString &reason)
    {
        return tr("The preview could not be updated: %1").arg(reason);
    }
};
