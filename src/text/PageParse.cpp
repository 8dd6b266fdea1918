#include "text/PageParse.h"

#include <gumbo.h>

#include <QByteArray>

#include <algorithm>
#include <memory>

namespace PageParse {

namespace {

struct Parse
{
    explicit Parse(QStringView text) : utf8(text.toUtf8())
    {
        output =
            gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    }
    ~Parse() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
    Parse(const Parse &) = delete;
    Parse &operator=(const Parse &) = delete;

    QByteArray utf8;
    GumboOutput *output = nullptr;
};

bool isElement(const GumboNode *node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

const GumboVector &childrenOf(const GumboNode *node)
{
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

bool written(const GumboNode *node)
{
    return node->v.element.original_tag.length > 0;
}

// The tag's name as written: "<Section class=x>" gives "Section", "</p>" gives "p".
QString nameIn(const GumboStringPiece &tag)
{
    const QString text = QString::fromUtf8(tag.data, qsizetype(tag.length));
    const qsizetype start = text.startsWith(u"</") ? 2 : 1;
    qsizetype end = start;
    while (end < text.size() && !text.at(end).isSpace() && text.at(end) != u'/' &&
           text.at(end) != u'>')
        ++end;
    return text.mid(start, end - start);
}

// True when the element was closed by an end tag of its own: the parse also keeps the end tag
// of an element around it that closed it ("</ul>" for an <li>).
bool closedByOwnEndTag(const GumboNode *node)
{
    const GumboElement &element = node->v.element;
    return element.original_end_tag.length > 0 && element.original_tag.length > 0 &&
           nameIn(element.original_end_tag)
                   .compare(nameIn(element.original_tag), Qt::CaseInsensitive) == 0;
}

// The names of the written elements that hold node, the innermost first.
QStringList writtenAround(const GumboNode *node)
{
    QStringList names;
    for (const GumboNode *up = node->parent; up && isElement(up); up = up->parent) {
        if (written(up))
            names.append(nameIn(up->v.element.original_tag));
    }
    return names;
}

// Byte offsets of the UTF-8 text to offsets of the QString it came from.
class Offsets
{
public:
    explicit Offsets(const QByteArray &utf8) : m_of(size_t(utf8.size()) + 1)
    {
        qsizetype unit = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            m_of[size_t(i)] = unit;
            const auto byte = uchar(utf8.at(i));
            if ((byte & 0xC0) != 0x80)
                unit += byte >= 0xF0 ? 2 : 1; // a four-byte sequence is a surrogate pair
        }
        m_of.back() = unit;
    }
    qsizetype of(size_t byte) const { return m_of[std::min(byte, m_of.size() - 1)]; }

private:
    std::vector<qsizetype> m_of;
};

// The byte range of an element or text node in the source; an empty range for one the
// parse added with nothing written under it.
std::pair<size_t, size_t> byteRange(const GumboNode *node, const char *base)
{
    if (!isElement(node)) {
        if (node->type == GUMBO_NODE_DOCUMENT)
            return {0, 0};
        const GumboStringPiece &text = node->v.text.original_text;
        const size_t at = text.data ? size_t(text.data - base) : 0;
        return {at, at + text.length};
    }
    const GumboElement &element = node->v.element;
    size_t start = element.original_tag.data ? size_t(element.original_tag.data - base) : 0;
    size_t end = start + element.original_tag.length;
    if (closedByOwnEndTag(node))
        return {start,
                size_t(element.original_end_tag.data - base) + element.original_end_tag.length};
    bool any = element.original_tag.length > 0;
    const GumboVector &children = element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto [childStart, childEnd] =
            byteRange(static_cast<const GumboNode *>(children.data[i]), base);
        if (childEnd == 0)
            continue;
        if (!any)
            start = childStart;
        any = true;
        end = std::max(end, childEnd);
    }
    return any ? std::pair{start, end} : std::pair<size_t, size_t>{0, 0};
}

} // namespace

QStringList openElementsAtEnd(QStringView text)
{
    // A <template> put after the text goes into the element the parse has open there (in a
    // table too, where other tags are moved out), so its first written ancestor is the answer.
    static constexpr char kProbe[] = "<template>";
    const Parse parse(text.toString() + QLatin1StringView(kProbe));
    const char *probe = parse.utf8.constData() + parse.utf8.size() - qsizetype(sizeof kProbe - 1);
    std::vector<const GumboNode *> pending{parse.output->document};
    const GumboNode *found = nullptr;
    while (!pending.empty() && !found) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (isElement(node) && node->v.element.original_tag.data == probe)
            found = node;
        else if (node->type == GUMBO_NODE_DOCUMENT || isElement(node)) {
            const GumboVector &children = childrenOf(node);
            for (unsigned i = 0; i < children.length; ++i)
                pending.push_back(static_cast<const GumboNode *>(children.data[i]));
        }
    }
    if (found)
        return writtenAround(found);
    // The probe was read as text: the text ends inside a script, a style, a title or the like,
    // which holds the text node the probe ends.
    const char *end = parse.utf8.constData() + parse.utf8.size();
    pending = {parse.output->document};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_DOCUMENT || isElement(node)) {
            const GumboVector &children = childrenOf(node);
            for (unsigned i = 0; i < children.length; ++i)
                pending.push_back(static_cast<const GumboNode *>(children.data[i]));
            continue;
        }
        const GumboStringPiece &text = node->v.text.original_text;
        if (text.data && text.data + text.length == end)
            return writtenAround(node);
    }
    return {};
}

std::vector<ElementRange> elementsAround(QStringView text, qsizetype from, qsizetype to)
{
    const Parse parse(text);
    const Offsets offsets(parse.utf8);
    const char *base = parse.utf8.constData();
    std::vector<ElementRange> around;
    const GumboNode *node = parse.output->document;
    while (node) {
        const GumboNode *inner = nullptr;
        const GumboVector &children = childrenOf(node);
        for (unsigned i = 0; i < children.length && !inner; ++i) {
            const auto *child = static_cast<const GumboNode *>(children.data[i]);
            if (!isElement(child))
                continue;
            const auto [startByte, endByte] = byteRange(child, base);
            const ElementRange range{offsets.of(startByte), offsets.of(endByte)};
            if (endByte == 0 || range.start > from || range.end < to)
                continue;
            inner = child;
            if (written(child))
                around.push_back(range);
        }
        node = inner;
    }
    std::reverse(around.begin(), around.end());
    return around;
}

} // namespace PageParse
