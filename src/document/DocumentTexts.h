/*
 * Static functions returning each message and title the document commands show. Most pass through
 * tr() under the DocumentTexts context and fill their %n places with QString::arg, with the
 * application title from AppTexts first where one is named. The file filter and the two folder
 * names are built with QStringLiteral, so they are never translated. Callers choose between
 * near-alike variants, such as the three save failures, by what they know of the file on disk.
 */
#pragma once

#include "text/AppTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Texts of the document commands that the user sees.
class DocumentTexts
{
    // Gives this plain class a static tr(), so every string below is looked up under the
    // DocumentTexts context even though the class is not a QObject.
    Q_DECLARE_TR_FUNCTIONS(DocumentTexts)

public:
    // Asked before the text is replaced while it has unsaved changes; it differs from
    // openFileQuestion only in its last words.
    static QString newFileQuestion()
    {
        return tr("Changes made to the file you are currently working on will be lost. Do you "
                  "wish to save this file before creating another?");
    }
    static QString openFileQuestion()
    {
        return tr("Changes made to the file you are currently working on will be lost. Do you "
                  "wish to save this file before opening another?");
    }
    static QString saveYourFile() { return tr("Save your file?"); }
    static QString savedAs(const QString &fileTitle)
    {
        return tr("Your file has been saved as %1").arg(fileTitle);
    }
    static QString saveConfirmationTitle() { return tr("File save confirmation"); }
    static QString changedOnDiskQuestion(const QString &fileTitle)
    {
        return tr("%1 was changed by another program since you opened it. Save your version "
                  "over it?")
            .arg(fileTitle);
    }
    // A recovery copy left by an editor that ended; saved is when it was written.
    static QString recoverQuestion(const QString &fileTitle, const QDateTime &saved)
    {
        // The day is left out for a copy from today. For example, 14:05 today gives "14:05", while
        // 14:05 on an earlier day gives the locale's short date followed by " 14:05". Today is the
        // local date from QDate::currentDate.
        const QString when = saved.date() == QDate::currentDate()
                                 ? saved.toString(QStringLiteral("HH:mm"))
                                 : QLocale().toString(saved.date(), QLocale::ShortFormat) +
                                       saved.toString(QStringLiteral(" HH:mm"));
        // An empty title is a page that has never had a file, so it gets the "new page" wording.
        // The multi-argument arg() fills every place in one pass, so a title that itself holds
        // "%3" is not filled again.
        return fileTitle.isEmpty()
                   ? tr("%1 found unsaved changes to a new page from %2. Recover them?")
                         .arg(AppTexts::appTitle(), when)
                   : tr("%1 found unsaved changes to %2 from %3. Recover them?")
                         .arg(AppTexts::appTitle(), fileTitle, when);
    }
    static QString recoveryCopyFailed(const QString &reason)
    {
        return tr("%1 cannot keep a recovery copy of your changes: %2. Save them yourself.")
            .arg(AppTexts::appTitle(), reason);
    }
    // With unsaved true, the notice warns that Reload throws away the edits.
    static QString changedOnDiskNotice(const QString &fileTitle, bool unsaved)
    {
        return unsaved ? tr("%1 was changed by another program. Reload discards your unsaved "
                            "changes.")
                             .arg(fileTitle)
                       : tr("%1 was changed by another program.").arg(fileTitle);
    }
    static QString deletedOnDiskNotice(const QString &fileTitle)
    {
        return tr("%1 was deleted by another program. Save writes it again.").arg(fileTitle);
    }
    static QString reload() { return tr("Reload"); }
    static QString sentToPrinter() { return tr("Document has been sent to the printer!"); }
    // A failed command names the file and the system's reason.
    static QString couldNotOpen(const QString &file, const QString &reason)
    {
        return tr("%1 could not open %2: %3.").arg(AppTexts::appTitle(), file, reason);
    }
    static QString couldNotSave(const QString &file, const QString &reason)
    {
        return tr("%1 could not save %2: %3. The file on disk is unchanged.")
            .arg(AppTexts::appTitle(), file, reason);
    }
    // Same places as couldNotSave; only the sentence about the file on disk differs, and the
    // caller picks which one fits.
    static QString couldNotSaveDamaged(const QString &file, const QString &reason)
    {
        return tr("%1 could not save %2: %3. The file on disk may be incomplete; your text is "
                  "still here, so save it again or under another name.")
            .arg(AppTexts::appTitle(), file, reason);
    }
    // Says nothing about a file on disk.
    static QString couldNotSaveNew(const QString &file, const QString &reason)
    {
        return tr("%1 could not save %2: %3.").arg(AppTexts::appTitle(), file, reason);
    }
    static QString couldNotPrint(const QString &destination, const QString &reason)
    {
        return tr("%1 could not print to %2: %3.").arg(AppTexts::appTitle(), destination, reason);
    }
    // Returned untranslated: '|' separates the labels from their patterns, and ';' separates the
    // patterns within one entry.
    static QString fileFilter()
    {
        return QStringLiteral("All Files (*.*)|*.*|HTML Files (*.html,*htm)|*.html;*.htm");
    }
    static QString saveDialogTitle() { return tr("Save your HTML file"); }
    static QString openDialogTitle() { return tr("Open a file for HTML'ing"); }
    // The initial folders as the commands name them; the dialogs map them to the documents folder.
    static QString myDocumentsSlash() { return QStringLiteral("c:/My Documents"); }
    static QString myDocumentsBackslash() { return QStringLiteral("C:\\My Documents"); }
};
