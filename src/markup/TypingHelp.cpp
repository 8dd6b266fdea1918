#include "markup/TypingHelp.h"

#include "markup/MarkupNames.h"
#include "text/PageParse.h"

#include <QDir>
#include <QFileInfo>

using HtmlLexer::Kind;
using HtmlLexer::Place;

namespace TypingHelp {

namespace {

// How much of the page before "</" is parsed for the element open there, in turn: the parse
// reads a few megabytes a second, so an element opened further up than the last is left to
// the author to close.
constexpr qsizetype kParseWindows[] = {4096, 65536, 262144};

// Entities listed at most: the list narrows as the name is typed.
constexpr size_t kMostEntries = 100;

struct Lexed
{
    int state = HtmlLexer::kStart;
    std::vector<HtmlLexer::Span> spans;
};

Lexed lex(QStringView text, int state)
{
    Lexed out;
    out.state = HtmlLexer::lexLine(text, state, &out.spans);
    return out;
}

// The start tag the text ends in: the last tag token opening one ("<p"); null when the last
// tag opened is an end tag.
const HtmlLexer::Span *openTag(QStringView text, const Lexed &lexed)
{
    for (auto it = lexed.spans.rbegin(); it != lexed.spans.rend(); ++it) {
        if (it->kind != Kind::Tag || text.at(it->start) != u'<')
            continue;
        return it->length > 1 && text.at(it->start + 1) != u'/' ? &*it : nullptr;
    }
    return nullptr;
}

QString tagName(QStringView text, const HtmlLexer::Span &tag)
{
    return text.mid(tag.start + 1, tag.length - 1).toString();
}

// How many name characters end the text.
qsizetype nameBefore(QStringView text, bool (*isName)(QChar))
{
    qsizetype at = text.size();
    while (at > 0 && isName(text.at(at - 1)))
        --at;
    return text.size() - at;
}

bool startsWithCaseless(const QString &name, const QString &typed)
{
    return name.startsWith(typed, Qt::CaseInsensitive);
}

std::vector<Entry> names(const QStringList &all, const QString &typed, const QString &suffix = {},
                         qsizetype caretBack = 0)
{
    std::vector<Entry> out;
    for (const QString &name : all) {
        if (startsWithCaseless(name, typed))
            out.push_back({name, name + suffix, caretBack});
    }
    return out;
}

std::vector<Entry> paths(const QString &typed, const QString &folder)
{
    std::vector<Entry> out;
    // Only a path relative to the page: not an address, a root or a query.
    if (folder.isEmpty() || typed.startsWith(u'/') || typed.contains(u':') ||
        typed.contains(u'?') || typed.contains(u'#'))
        return out;
    const qsizetype slash = typed.lastIndexOf(u'/');
    const QString dirPart = typed.left(slash + 1);
    const QString namePart = typed.mid(slash + 1);
    const QDir dir(QDir(folder).filePath(dirPart.isEmpty() ? QStringLiteral(".") : dirPart));
    const QFileInfoList found = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                  QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : found) {
        const QString name = info.fileName() + (info.isDir() ? QStringLiteral("/") : QString());
        if (startsWithCaseless(name, namePart))
            out.push_back({name, dirPart + name, 0});
    }
    return out;
}

} // namespace

QString endTagAfterGt(QStringView before, int state, QStringView after)
{
    const Lexed lexed = lex(before, state);
    if (HtmlLexer::placeOf(lexed.state) != Place::Tag || before.endsWith(u'/'))
        return {};
    const HtmlLexer::Span *tag = openTag(before, lexed);
    if (!tag)
        return {};
    const QString name = tagName(before, *tag);
    if (MarkupNames::instance().isVoid(name))
        return {};
    const QString endTag = QStringLiteral("</") + name + u'>';
    if (after.trimmed().startsWith(endTag, Qt::CaseInsensitive))
        return {};
    return endTag;
}

QString endTagAfterSlash(QStringView page, QStringView after, Place place)
{
    if (place != Place::Text && place != Place::Css && place != Place::Script)
        return {};
    // The lines just before the caret are read first, and more of the page only when no
    // element is open in them.
    for (const qsizetype window : kParseWindows) {
        qsizetype from = 0;
        if (page.size() > window) {
            from = page.lastIndexOf(u'\n', page.size() - window) + 1;
            if (from == 0)
                continue; // no line starts there: the next window reads more
        }
        const QStringList open = PageParse::openElementsAtEnd(page.sliced(from));
        if (!open.isEmpty()) {
            // An element whose end tag comes next is closed already (its end tag was put
            // there with its start tag): nothing is added.
            const QString &name = open.first();
            if (after.trimmed().startsWith(QStringLiteral("</") + name + u'>', Qt::CaseInsensitive))
                return {};
            return name + u'>';
        }
        if (from == 0)
            break;
    }
    return {};
}

Context contextAt(QStringView before, int state)
{
    Context context;
    const Lexed lexed = lex(before, state);
    const Place place = HtmlLexer::placeOf(lexed.state);
    if (place == Place::Value) {
        // The value runs from its quote to the caret.
        if (lexed.spans.empty())
            return context;
        const HtmlLexer::Span &value = lexed.spans.back();
        const HtmlLexer::Span *tag = openTag(before, lexed);
        if (value.kind != Kind::Value || !tag ||
            (before.at(value.start) != u'"' && before.at(value.start) != u'\''))
            return context;
        for (auto it = lexed.spans.rbegin(); it != lexed.spans.rend(); ++it) {
            if (it->kind == Kind::Attribute) {
                context.attribute = before.mid(it->start, it->length).toString();
                break;
            }
        }
        context.element = tagName(before, *tag);
        context.typed = before.mid(value.start + 1).toString();
        const QString attribute = context.attribute.toLower();
        context.kind =
            attribute == u"href" || attribute == u"src" ? ListKind::Path : ListKind::Value;
        return context;
    }
    if (place == Place::Tag) {
        const qsizetype typed = nameBefore(before, [](QChar c) {
            return !c.isSpace() && c != u'"' && c != u'\'' && c != u'>' && c != u'/' && c != u'=' &&
                   c != u'<';
        });
        const qsizetype at = before.size() - typed;
        const HtmlLexer::Span *tag = openTag(before, lexed);
        if (tag && at > 0 && before.at(at - 1).isSpace()) {
            context.kind = ListKind::Attribute;
            context.element = tagName(before, *tag);
            context.typed = before.mid(at).toString();
            return context;
        }
        // "<d": the tag's own name, still being typed.
        if (tag && tag->start + tag->length == before.size()) {
            context.kind = ListKind::Element;
            context.typed = tagName(before, *tag);
        }
        return context;
    }
    if (place != Place::Text)
        return context;
    const qsizetype typed = nameBefore(before, [](QChar c) { return c.isLetterOrNumber(); });
    const qsizetype at = before.size() - typed;
    if (at > 0 && before.at(at - 1) == u'&') {
        context.kind = ListKind::Entity;
        context.typed = before.mid(at - 1).toString();
    } else if (typed == 0 && before.endsWith(u'<')) {
        context.kind = ListKind::Element;
    }
    return context;
}

std::vector<Entry> entries(const Context &context, const QString &folder)
{
    const MarkupNames &names = MarkupNames::instance();
    switch (context.kind) {
    case ListKind::Element:
        return TypingHelp::names(names.elements(), context.typed);
    case ListKind::Attribute:
        return TypingHelp::names(names.attributes(context.element), context.typed,
                                 QStringLiteral("=\"\""), 1);
    case ListKind::Value:
        return TypingHelp::names(names.values(context.element, context.attribute), context.typed);
    case ListKind::Path:
        return paths(context.typed, folder);
    case ListKind::Entity: {
        std::vector<Entry> out;
        const QString typed = context.typed.mid(1);
        for (const auto &[name, character] : names.entities()) {
            if (!name.startsWith(typed)) // references are case-sensitive: &Aacute; is not &aacute;
                continue;
            out.push_back({name + QStringLiteral("  ") + character, u'&' + name + u';', 0});
            if (out.size() == kMostEntries)
                break;
        }
        return out;
    }
    case ListKind::None:
        break;
    }
    return {};
}

} // namespace TypingHelp
