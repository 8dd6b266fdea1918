/*
 * Gathers the page checks' user-visible texts as static functions, each translated under the
 * CheckTexts context: messages for parse errors the browser forgives, messages for rules of the
 * parsed page, and the labels, counts and titles of the problem count, list and commands. Names
 * and numbers are placed into %n markers after translation, so a translator can move them anywhere
 * in the sentence. pageNotRead is the line the check command prints on its error stream.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the page checks that the user sees: the problems' messages, their count and
// the list of them.
class CheckTexts
{
    // Gives this class, which is no QObject, a static tr() with CheckTexts as its context, and the
    // bare tr() calls below use it.
    Q_DECLARE_TR_FUNCTIONS(CheckTexts)

public:
    // Parse errors: what the browser's parser meets and forgives.
    static QString noDoctype() { return tr("The page does not start with <!DOCTYPE html>."); }
    static QString badDoctype() { return tr("This doctype is not <!DOCTYPE html>."); }
    static QString strayEndTag(const QString &name)
    {
        return tr("The end tag </%1> closes no open element.").arg(name);
    }
    static QString endTagLeavesOpen(const QString &name, const QString &open)
    {
        // The two-argument arg fills %1 and %2 in one pass, so an element name that itself holds a
        // %-marker is never replaced a second time.
        return tr("The end tag </%1> comes while <%2> inside it is still open.").arg(name, open);
    }
    static QString endTagNotHere(const QString &name)
    {
        return tr("The end tag </%1> is not allowed here.").arg(name);
    }
    static QString startTagNotHere(const QString &name)
    {
        return tr("The tag <%1> is not allowed here; the browser moves or closes elements to "
                  "place it.")
            .arg(name);
    }
    static QString openAtEnd(const QString &name)
    {
        return tr("The page ends while <%1> is still open.").arg(name);
    }
    static QString textNotHere() { return tr("Text is not allowed here."); }
    static QString textInTable()
    {
        return tr("Text is not allowed here in a table; the browser moves it before the table.");
    }
    static QString commentNotHere() { return tr("A comment is not allowed here."); }
    static QString doctypeNotHere() { return tr("A doctype is only allowed at the start."); }
    static QString selfClosingNonVoid(const QString &name)
    {
        return tr("<%1/> does not close itself: only void elements such as <br> may end with "
                  "\"/>\".")
            .arg(name);
    }
    static QString badCharacterReference()
    {
        return tr("\"&\" starts no character reference; write &amp; for an ampersand.");
    }
    static QString referenceWithoutSemicolon()
    {
        return tr("A character reference must end with \";\".");
    }
    static QString invalidNumericReference()
    {
        return tr("This numeric character reference stands for no allowed character.");
    }
    static QString duplicateAttribute(const QString &name)
    {
        return tr("The attribute %1 is given twice; the second is ignored.").arg(name);
    }
    static QString badUnquotedValue()
    {
        // The forbidden characters are fixed in the text, and the message does not quote the
        // offending value.
        return tr("An unquoted attribute value holds \"<\", \"=\", \"`\" or a quote; put the "
                  "value in quotes.");
    }
    static QString badAttribute() { return tr("This attribute is malformed."); }
    static QString badTag() { return tr("This tag is malformed."); }
    static QString emptyEndTag() { return tr("\"</>\" is no tag and is dropped."); }
    static QString badComment() { return tr("This comment is malformed."); }
    static QString unclosedAtEnd() { return tr("The page ends inside a tag, comment or doctype."); }
    static QString badCharacter() { return tr("This character is not allowed in a page."); }
    static QString questionTag()
    {
        return tr("\"<?\" starts no tag; the browser reads it as a comment.");
    }

    // Rules of the page as parsed.
    static QString duplicateId(const QString &id)
    {
        return tr("The id \"%1\" is already used earlier in the page.").arg(id);
    }
    static QString imgWithoutAlt() { return tr("This image has no alt text."); }
    static QString noTitle() { return tr("The page has no <title>."); }
    static QString noLang() { return tr("The <html> element has no lang attribute."); }
    static QString unknownElement(const QString &name)
    {
        return tr("<%1> is not an element of HTML.").arg(name);
    }
    static QString unknownAttribute(const QString &attribute, const QString &element)
    {
        // %1 is the attribute and %2 the element, and a translation may swap their order freely.
        return tr("%1 is not an attribute of <%2>.").arg(attribute, element);
    }
    static QString obsoleteElement(const QString &name)
    {
        return tr("<%1> is obsolete; use CSS or a current element instead.").arg(name);
    }
    // The address is put in as given, inside quotes, for both the missing and the unreadable file.
    static QString missingFile(const QString &address)
    {
        return tr("The file \"%1\" does not exist.").arg(address);
    }
    static QString unreadableFile(const QString &address)
    {
        return tr("The file \"%1\" cannot be read.").arg(address);
    }

    // The count, the list and the command line.
    static QString noProblems() { return tr("No problems"); }
    static QString problemCount(int errors, int warnings)
    {
        // Each chained arg fills the lowest marker left, so errors goes into %1 and warnings into
        // %2.
        return tr("Errors: %1  Warnings: %2").arg(errors).arg(warnings);
    }
    static QString problemsTitle() { return tr("Problems"); }
    // The & makes the following letter the keyboard mnemonic: r here, then v and b in the next
    // two, three distinct letters.
    static QString nextProblem() { return tr("Next P&roblem"); }
    static QString previousProblem() { return tr("Pre&vious Problem"); }
    static QString problemList() { return tr("Pro&blems..."); }
    static QString countTip() { return tr("The page's problems: click for the list"); }
    static QString placeColumn() { return tr("Line:Column"); }
    static QString severityColumn() { return tr("Severity"); }
    static QString messageColumn() { return tr("Message"); }
    // program: the program's name; reason: why, as the system says it.
    static QString pageNotRead(const QString &program, const QString &page, const QString &reason)
    {
        // CheckCommand passes the lower-cased application name and QFile's error string, giving a
        // line of the form program: page: the page could not be read: reason.
        return tr("%1: %2: the page could not be read: %3").arg(program, page, reason);
    }
    // These severity names are translated, unlike the fixed English error and warning kinds that
    // CheckCommand prints.
    static QString error() { return tr("Error"); }
    static QString warning() { return tr("Warning"); }
};
