/*
 * Holds the editor window's user-visible strings as inline functions. The translated ones go
 * through a local tr() under the frmMain context, while the product title and web address stay
 * untranslated.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Every text of the editor window that the user sees.
namespace AppTexts {
// Every translated editor string shares the frmMain context, so translation files must use that
// context name.
inline QString tr(const char *text)
{
    return QCoreApplication::translate("frmMain", text);
}

inline QString appTitle()
{
    return QStringLiteral("Larkspire");
}
inline QString productUrl()
{
    return QStringLiteral("https://larkspire.example.org/");
}

inline QString sourceCode()
{
    return tr("Source Code");
}
inline QString htmlPreview()
{
    return tr("HTML Preview");
}
inline QString clearHtml()
{
    return tr("Clear HTML");
}
inline QString insertHtmlTags()
{
    return tr("Insert HTML Tags");
}
inline QString update()
{
    return tr("UPDATE!");
}
inline QString autoUpdate()
{
    return tr("Auto Update:");
}
inline QString on()
{
    return tr("On");
}
inline QString off()
{
    return tr("Off");
}
inline QString undo()
{
    return tr("Undo");
}
inline QString redo()
{
    return tr("Redo");
}
inline QString previewNotWritten(const QString &reason)
{
    return tr("The preview could not be updated: %1").arg(reason);
}
} // namespace AppTexts
