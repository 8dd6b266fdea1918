#pragma once

#include "app/AppTexts.h"

#include <QCoreApplication>
#include <QString>

// Texts of the document commands that the user sees.
namespace DocumentTexts {
using AppTexts::appTitle;

inline QString tr(const char *text)
{
    return QCoreApplication::translate("frmMain", text);
}

inline QString newFileQuestion()
{
    return tr("Changes made to the file you are currently working on will be lost. Do you "
              "wish to save this file before creating another?");
}
inline QString openFileQuestion()
{
    return tr("Changes made to the file you are currently working on will be lost. Do you "
              "wish to save this file before opening another?");
}
inline QString saveYourFile()
{
    return tr("Save your file?");
}
inline QString savedAs(const QString &fileTitle)
{
    return tr("Your file has been saved as ") + fileTitle;
}
inline QString saveConfirmationTitle()
{
    return tr("File save confirmation");
}
inline QString sentToPrinter()
{
    return tr("Document has been sent to the printer!");
}
// A failed command names the file and the system's reason.
inline QString couldNotOpen(const QString &file, const QString &reason)
{
    return tr("%1 could not open %2: %3.").arg(appTitle(), file, reason);
}
inline QString couldNotSave(const QString &file, const QString &reason)
{
    return tr("%1 could not save %2: %3. The file on disk is unchanged.")
        .arg(appTitle(), file, reason);
}
inline QString couldNotSaveDamaged(const QString &file, const QString &reason)
{
    return tr("%1 could not save %2: %3. The file on disk may be incomplete; your text is "
              "still here, so save it again or under another name.")
        .arg(appTitle(), file, reason);
}
inline QString couldNotSaveNew(const QString &file, const QString &reason)
{
    return tr("%1 could not save %2: %3.").arg(appTitle(), file, reason);
}
inline QString couldNotPrint(const QString &destination, const QString &reason)
{
    return tr("%1 could not print to %2: %3.").arg(appTitle(), destination, reason);
}
inline QString fileFilter()
{
    return QStringLiteral("All Files (*.*)|*.*|HTML Files (*.html,*htm)|*.html;*.htm");
}
inline QString saveDialogTitle()
{
    return tr("Save your HTML file");
}
inline QString openDialogTitle()
{
    return tr("Open a file for HTML'ing");
}
// The initial folders as the commands name them; the dialogs map them to the documents folder.
inline QString myDocumentsSlash()
{
    return QStringLiteral("c:/My Documents");
}
inline QString myDocumentsBackslash()
{
    return QStringLiteral("C:\\My Documents");
}
} // namespace DocumentTexts
