/*
 * Picks the comment syntax for a point in a page's source by finding the nearest style or script
 * tag before it. An opening <style> there means CSS, an opening <script> means script line
 * comments, and anything else means HTML.
 */
#include "markup/CommentSyntax.h"

#include <QStringList>

#include <algorithm>

namespace {

// The last tag before offset that starts with prefix ("<style", "</script"), its name
// ending there; -1 when there is none.
qsizetype lastTag(QStringView text, QStringView prefix, qsizetype offset)
{
    // Starting the search at offset minus the prefix length keeps any match wholly before offset.
    // For "<style" and offset 10, the search starts at 4.
    qsizetype from = offset - prefix.size();
    while (from >= 0) {
        const qsizetype at = text.lastIndexOf(prefix, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        const qsizetype after = at + prefix.size();
        if (after >= text.size())
            return at;
        const QChar c = text[after];
        // The prefix must end the tag name, so "<styles" or "<scripted" are skipped and the search
        // goes on before them. A prefix at the very end of the text counts.
        if (c == u'>' || c == u'/' || c.isSpace())
            return at;
        from = at - 1;
    }
    return -1;
}

bool startsWithTag(QStringView text, qsizetype offset, QStringView prefix)
{
    return text.mid(offset).startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

CommentSyntax CommentSyntax::html()
{
    return {QStringLiteral("<!--"),
            QStringLiteral("-->"),
            {QStringLiteral("-->"), QStringLiteral("--!>")}};
}

CommentSyntax CommentSyntax::css()
{
    return {QStringLiteral("/*"), QStringLiteral("*/"), {QStringLiteral("*/")}};
}

CommentSyntax CommentSyntax::script()
{
    return {QStringLiteral("//"), QString(), {}};
}

CommentSyntax CommentSyntax::at(QStringView text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    if (startsWithTag(text, offset, u"</style") || startsWithTag(text, offset, u"</script"))
        return html();
    const qsizetype styleOpen = lastTag(text, u"<style", offset);
    const qsizetype scriptOpen = lastTag(text, u"<script", offset);
    const qsizetype last = std::max({lastTag(text, u"</style", offset),
                                     lastTag(text, u"</script", offset), styleOpen, scriptOpen});
    // When none of the four tags is found, last and both openings are -1. The last >= 0 test keeps
    // that -1 == -1 from choosing CSS or script.
    if (last >= 0 && last == styleOpen)
        return css();
    if (last >= 0 && last == scriptOpen)
        return script();
    return html();
}
