/*
 * Holds the texts the markup commands show, built with tr() under the MarkupTexts context so they
 * can be translated, and filled in through %1.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the markup commands that the user sees.
class MarkupTexts
{
    // Gives this class, which is not a QObject, a static tr().
    Q_DECLARE_TR_FUNCTIONS(MarkupTexts)

public:
    static QString goToLineTitle() { return tr("Go to Line"); }
    // lines: how many lines the page has.
    static QString goToLinePrompt(qsizetype lines)
    {
        // For example, 120 lines gives "Line (1 to 120), or line:column:".
        return tr("Line (1 to %1), or line:column:").arg(lines);
    }
    static QString notALineNumber(const QString &typed)
    {
        // The user's text goes back to them unchanged, in quotes.
        return tr("\"%1\" is not a line number. Type a line, such as 12, or a line and a "
                  "column, such as 12:5.")
            .arg(typed);
    }
    static QString wrapInTagTitle() { return tr("Wrap in Tag"); }
    static QString wrapInTagPrompt() { return tr("Tag name, such as div or li:"); }
    static QString noTagName()
    {
        return tr("Nothing was wrapped: type the name of a tag, such as div or li.");
    }
    static QString notATagName(const QString &typed)
    {
        return tr("Nothing was wrapped: \"%1\" is not a tag name. A tag name starts with a "
                  "letter and holds only letters, digits and hyphens.")
            .arg(typed);
    }
    // ender: the closing the lines hold, "-->" or "*/".
    static QString holdsCommentEnd(const QString &ender)
    {
        // The ender is named so the user can find the text that blocks the comment.
        return tr("These lines were not commented out: they hold \"%1\", which would end the "
                  "comment early.")
            .arg(ender);
    }
};
