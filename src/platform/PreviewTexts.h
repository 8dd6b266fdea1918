/*
 * Gathers every text the preview shows by itself as static functions under the PreviewTexts
 * translation context, so each is translated when it is built. The macro gives tr() without making
 * the class a QObject. Counted texts use %n, so the translation picks the plural form for the
 * count.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the preview view shows by itself.
class PreviewTexts
{
    Q_DECLARE_TR_FUNCTIONS(PreviewTexts)

public:
    static QString pageDialogTitle() { return tr("Message from the page"); }
    static QString dialogsNotShown(int count)
    {
        return tr("The page asked for %n more dialog box(es); they are not shown.", nullptr, count);
    }
    static QString pageNotAnswering()
    {
        return tr("The page stopped answering, so the preview ended it. The next refresh shows "
                  "the page again.");
    }
    // The first address that did not load, and how many more did not.
    static QString notLoaded(const QString &first, int more)
    {
        // With no more addresses, the shorter text is used with no count in it; "a.css" with 2
        // more gives "Not loaded: a.css, and 2 more (point here for the list)".
        return more == 0 ? tr("Not loaded: %1").arg(first)
                         : tr("Not loaded: %1, and %2 more (point here for the list)")
                               .arg(first)
                               .arg(more);
    }
    static QString notLoadedLine(const QString &address, const QString &reason)
    {
        // Both values are filled in one pass, so a "%1" or "%2" inside the address is not replaced
        // by the reason.
        return tr("%1 (%2)").arg(address, reason);
    }
    // The count picks the plural form through %n; it is not filled in by arg().
    static QString moreNotLoaded(int count) { return tr("... and %n more", nullptr, count); }
    static QString sitePageShown(const QString &page)
    {
        return tr("Showing %1, a page of the site; the next refresh shows the page you edit.")
            .arg(page);
    }
    static QString formRefused() { return tr("a form was sent; the preview stays on the page"); }
    // The view's own menu.
    static QString copy() { return tr("&Copy"); }
    static QString copyLinkAddress() { return tr("Copy &Link Address"); }
    static QString copyImage() { return tr("Copy &Image"); }
    static QString selectAll() { return tr("Select &All"); }
    static QString reload() { return tr("&Reload"); }
    static QString didNotLoad() { return tr("it could not be loaded"); }
    static QString navigationRefused()
    {
        return tr("the page went there by itself; the preview stays on the page");
    }
    static QString noServer(const QString &reason)
    {
        return tr("The preview cannot show pages: %1.").arg(reason);
    }
    static QString previewStopped()
    {
        return tr("The preview stopped. The next refresh shows the page again.");
    }
};
