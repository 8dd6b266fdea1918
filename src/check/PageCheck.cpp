#include "check/PageCheck.h"

#include "check/CheckTexts.h"
#include "check/HtmlNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// gumbo (0.10.1, Debian 12) hands out its errors as a vector of a struct whose header it
// does not install; this is that struct's layout, which has not changed since 0.9. Its enums
// are given by value below, in gumbo's order.
struct GumboErrorView
{
    int type;
    GumboSourcePosition position;
    const char *original_text;
    union {
        uint64_t codepoint;
        struct
        {
            int codepoint;
            int state;
        } tokenizer;
        GumboStringPiece text;
        struct
        {
            const char *name;
            unsigned original_index;
            unsigned new_index;
        } duplicate_attr;
        struct
        {
            int input_type;
            GumboTag input_tag;
            int parser_state;
            GumboVector tag_stack;
        } parser;
    } v;
};

enum ErrorType {
    UTF8_INVALID,
    UTF8_TRUNCATED,
    UTF8_NULL,
    NUMERIC_CHAR_REF_NO_DIGITS,
    NUMERIC_CHAR_REF_WITHOUT_SEMICOLON,
    NUMERIC_CHAR_REF_INVALID,
    NAMED_CHAR_REF_WITHOUT_SEMICOLON,
    NAMED_CHAR_REF_INVALID,
    TAG_STARTS_WITH_QUESTION,
    TAG_EOF,
    TAG_INVALID,
    CLOSE_TAG_EMPTY,
    CLOSE_TAG_EOF,
    CLOSE_TAG_INVALID,
    SCRIPT_EOF,
    ATTR_NAME_EOF,
    ATTR_NAME_INVALID,
    ATTR_DOUBLE_QUOTE_EOF,
    ATTR_SINGLE_QUOTE_EOF,
    ATTR_UNQUOTED_EOF,
    ATTR_UNQUOTED_RIGHT_BRACKET,
    ATTR_UNQUOTED_EQUALS,
    ATTR_AFTER_EOF,
    ATTR_AFTER_INVALID,
    DUPLICATE_ATTR,
    SOLIDUS_EOF,
    SOLIDUS_INVALID,
    DASHES_OR_DOCTYPE,
    COMMENT_EOF,
    COMMENT_INVALID,
    COMMENT_BANG_AFTER_DOUBLE_DASH,
    COMMENT_DASH_AFTER_DOUBLE_DASH,
    COMMENT_SPACE_AFTER_DOUBLE_DASH,
    COMMENT_END_BANG_EOF,
    DOCTYPE_EOF,
    DOCTYPE_INVALID,
    DOCTYPE_SPACE,
    DOCTYPE_RIGHT_BRACKET,
    DOCTYPE_SPACE_OR_RIGHT_BRACKET,
    DOCTYPE_END,
    PARSER,
    UNACKNOWLEDGED_SELF_CLOSING_TAG,
};

enum TokenType { TOKEN_DOCTYPE, TOKEN_START_TAG, TOKEN_END_TAG, TOKEN_COMMENT, TOKEN_WHITESPACE,
                 TOKEN_CHARACTER, TOKEN_CDATA, TOKEN_NULL, TOKEN_EOF };
constexpr int kInitialMode = 0;

// The page as gumbo reads it, UTF-8, and the way back from its byte offsets to the text's.
class Utf8Page
{
public:
    explicit Utf8Page(QStringView text) : m_bytes(text.toUtf8())
    {
        const auto *b = reinterpret_cast<const uchar *>(m_bytes.constData());
        const qsizetype n = m_bytes.size();
        if (qsizetype(text.size()) == n)
            return; // ASCII: a byte is a character
        m_index.resize(size_t(n) + 1);
        qsizetype pos = 0, cur = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if ((b[i] & 0xc0) != 0x80) {
                cur = pos;
                pos += b[i] >= 0xf0 ? 2 : 1;
            }
            m_index[size_t(i)] = cur;
        }
        m_index[size_t(n)] = pos;
    }

    const char *data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }
    qsizetype toText(qsizetype byte) const
    {
        byte = std::clamp<qsizetype>(byte, 0, size());
        return m_index.empty() ? byte : m_index[size_t(byte)];
    }
    qsizetype byteOf(const char *p) const { return p ? p - data() : 0; }
    bool holds(const char *p) const { return p && p >= data() && p <= data() + size(); }

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_index; // empty when the page is ASCII
};

struct Output
{
    GumboOutput *output;
    ~Output() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length in bytes of the token that starts at p: a tag, a comment, a doctype, a
// character reference, or else one character.
qsizetype tokenLength(const char *p, const char *end)
{
    if (p >= end)
        return 0;
    const char *q = p + 1;
    if (*p == '&') {
        if (q < end && *q == '#')
            ++q;
        if (q < end && (*q == 'x' || *q == 'X'))
            ++q;
        while (q < end && isAlnum(*q))
            ++q;
        if (q < end && *q == ';')
            ++q;
        return q - p;
    }
    if (*p == '<' && q < end) {
        if (end - q >= 3 && q[0] == '!' && q[1] == '-' && q[2] == '-') {
            const char *close = std::search(q + 3, end, "-->", "-->" + 3);
            return (close == end ? end : close + 3) - p;
        }
        const bool startTag = isAlnum(*q);
        char quote = 0;
        for (bool afterEquals = false; q < end; ++q) {
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '>') {
                return q + 1 - p;
            } else if (startTag && afterEquals && (*q == '"' || *q == '\'')) {
                quote = *q;
            } else if (*q == '<' && !startTag) {
                break;
            }
            if (!isSpace(*q))
                afterEquals = !quote && *q == '=';
        }
        return q - p;
    }
    // One UTF-8 character.
    while (q < end && (uchar(*q) & 0xc0) == 0x80)
        ++q;
    return q - p;
}

// The name of the tag that starts at p ("<div ..." or "</div"), lower case.
QString tagNameAt(const char *p, const char *end)
{
    const char *q = p + (p < end && *p == '<' ? 1 : 0);
    if (q < end && *q == '/')
        ++q;
    const char *from = q;
    while (q < end && !isSpace(*q) && *q != '/' && *q != '>')
        ++q;
    return QString::fromUtf8(from, q - from).toLower();
}

// The length in bytes of what error e marks at token: the tag, comment or doctype the parser
// met, the character reference, the attribute given twice, or else the character where the
// tokenizer stopped. The end of the page is no token: its problem stands at the end.
qsizetype errorLength(const GumboErrorView &e, const char *token, const char *end)
{
    switch (e.type) {
    case PARSER:
        return e.v.parser.input_type == TOKEN_EOF ? 0 : tokenLength(token, end);
    case UNACKNOWLEDGED_SELF_CLOSING_TAG:
    case NUMERIC_CHAR_REF_NO_DIGITS:
    case NUMERIC_CHAR_REF_WITHOUT_SEMICOLON:
    case NUMERIC_CHAR_REF_INVALID:
    case NAMED_CHAR_REF_WITHOUT_SEMICOLON:
    case NAMED_CHAR_REF_INVALID:
        return tokenLength(token, end);
    case DUPLICATE_ATTR: {
        const char *q = token;
        while (q < end && !isSpace(*q) && *q != '=' && *q != '>' && *q != '/')
            ++q;
        return q - token;
    }
    default: {
        const char *q = token + (token < end ? 1 : 0);
        while (q < end && (uchar(*q) & 0xc0) == 0x80)
            ++q;
        return q - token;
    }
    }
}

QString tagName(GumboTag tag) { return QString::fromUtf8(gumbo_normalized_tagname(tag)); }

// True when only white space and comments stand before token, from start on.
bool atStart(const char *token, const char *start)
{
    const char *p = start;
    while (p < token) {
        if (isSpace(*p)) {
            ++p;
        } else if (token - p >= 4 && std::string_view(p, 4) == "<!--") {
            p += tokenLength(p, token);
        } else {
            return false;
        }
    }
    return p == token;
}

QString parserMessage(const GumboErrorView &e, const char *start, const char *token,
                      const char *end)
{
    const auto &p = e.v.parser;
    const GumboVector &stack = p.tag_stack;
    auto stackTag = [&](unsigned i) { return GumboTag(reinterpret_cast<intptr_t>(stack.data[i])); };
    if (p.parser_state == kInitialMode)
        return p.input_type == TOKEN_DOCTYPE ? CheckTexts::badDoctype() : CheckTexts::noDoctype();
    switch (p.input_type) {
    case TOKEN_END_TAG: {
        const QString name = tagNameAt(token, end);
        const GumboTag tag = gumbo_tag_enum(name.toUtf8().constData());
        bool open = false;
        for (unsigned i = 0; i < stack.length && tag != GUMBO_TAG_UNKNOWN; ++i)
            open = open || stackTag(i) == tag;
        if (!open)
            return CheckTexts::strayEndTag(name);
        if (stack.length > 0 && stackTag(stack.length - 1) != tag)
            return CheckTexts::endTagLeavesOpen(name, tagName(stackTag(stack.length - 1)));
        return CheckTexts::endTagNotHere(name);
    }
    case TOKEN_START_TAG:
        return CheckTexts::startTagNotHere(tagNameAt(token, end));
    case TOKEN_EOF:
        return stack.length > 0 ? CheckTexts::openAtEnd(tagName(stackTag(stack.length - 1)))
                                : CheckTexts::unclosedAtEnd();
    case TOKEN_COMMENT:
        return CheckTexts::commentNotHere();
    case TOKEN_DOCTYPE:
        return atStart(token, start) ? CheckTexts::badDoctype() : CheckTexts::doctypeNotHere();
    case TOKEN_NULL:
        return CheckTexts::badCharacter();
    default:
        return CheckTexts::textNotHere();
    }
}

QString errorMessage(const GumboErrorView &e, const char *start, const char *token,
                     const char *end)
{
    switch (e.type) {
    case PARSER:
        return parserMessage(e, start, token, end);
    case UNACKNOWLEDGED_SELF_CLOSING_TAG:
        return CheckTexts::selfClosingNonVoid(tagNameAt(token, end));
    case UTF8_INVALID:
    case UTF8_TRUNCATED:
    case UTF8_NULL:
        return CheckTexts::badCharacter();
    case NUMERIC_CHAR_REF_NO_DIGITS:
    case NAMED_CHAR_REF_INVALID:
        return CheckTexts::badCharacterReference();
    case NUMERIC_CHAR_REF_WITHOUT_SEMICOLON:
    case NAMED_CHAR_REF_WITHOUT_SEMICOLON:
        return CheckTexts::referenceWithoutSemicolon();
    case NUMERIC_CHAR_REF_INVALID:
        return CheckTexts::invalidNumericReference();
    case TAG_STARTS_WITH_QUESTION:
        return CheckTexts::questionTag();
    case CLOSE_TAG_EMPTY:
        return CheckTexts::emptyEndTag();
    case DUPLICATE_ATTR:
        return CheckTexts::duplicateAttribute(QString::fromUtf8(e.v.duplicate_attr.name));
    case ATTR_UNQUOTED_EQUALS:
    case ATTR_UNQUOTED_RIGHT_BRACKET:
        return CheckTexts::badUnquotedValue();
    case ATTR_NAME_INVALID:
    case ATTR_AFTER_INVALID:
    case SOLIDUS_INVALID:
        return CheckTexts::badAttribute();
    case TAG_INVALID:
    case CLOSE_TAG_INVALID:
        return CheckTexts::badTag();
    case DASHES_OR_DOCTYPE:
    case COMMENT_INVALID:
    case COMMENT_BANG_AFTER_DOUBLE_DASH:
    case COMMENT_DASH_AFTER_DOUBLE_DASH:
    case COMMENT_SPACE_AFTER_DOUBLE_DASH:
        return CheckTexts::badComment();
    case DOCTYPE_INVALID:
    case DOCTYPE_SPACE:
    case DOCTYPE_RIGHT_BRACKET:
    case DOCTYPE_SPACE_OR_RIGHT_BRACKET:
    case DOCTYPE_END:
        return CheckTexts::badDoctype();
    default:
        return CheckTexts::unclosedAtEnd();
    }
}

class Checker
{
public:
    Checker(QStringView text, const QString &folder)
        : m_page(text), m_folder(folder),
          m_out{gumbo_parse_with_options(&kGumboDefaultOptions, m_page.data(),
                                         size_t(m_page.size()))}
    {
    }

    void addParseErrors()
    {
        const char *end = m_page.data() + m_page.size();
        const GumboVector &errors = m_out.output->errors;
        int endErrors = -1; // how many errors the end of the page still has, once met
        for (unsigned i = 0; i < errors.length; ++i) {
            const auto &e = *static_cast<const GumboErrorView *>(errors.data[i]);
            // gumbo tells the end of the page once for each element it closes there; the
            // page has one error at its end, or one for each <template> still open.
            if (e.type == PARSER && e.v.parser.input_type == TOKEN_EOF) {
                if (endErrors < 0) {
                    const GumboVector &stack = e.v.parser.tag_stack;
                    endErrors = 0;
                    for (unsigned t = 0; t < stack.length; ++t)
                        endErrors += reinterpret_cast<intptr_t>(stack.data[t]) == GUMBO_TAG_TEMPLATE;
                    endErrors = std::max(endErrors, 1);
                }
                if (endErrors == 0)
                    continue;
                --endErrors;
            }
            const char *token = m_page.holds(e.original_text) ? e.original_text
                                                               : m_page.data() + std::min<qsizetype>(e.position.offset, m_page.size());
            m_errorBytes.push_back(m_page.byteOf(token));
            add(m_page.byteOf(token), errorLength(e, token, end), Problem::Severity::Error,
                errorMessage(e, m_page.data(), token, end));
        }
        addLegacyDoctype();
        addUntoldEndTags();
    }

    // gumbo takes the doctypes of HTML 4 and XHTML 1 without a word; any doctype but
    // <!DOCTYPE html> (with at most the system id about:legacy-compat) is a parse error.
    void addLegacyDoctype()
    {
        const GumboDocument &doc = m_out.output->document->v.document;
        if (!doc.has_doctype)
            return;
        if (std::string_view(doc.name) == "html" && !doc.public_identifier[0] &&
            (!doc.system_identifier[0] ||
             std::string_view(doc.system_identifier) == "about:legacy-compat"))
            return;
        const QByteArray page = QByteArray::fromRawData(m_page.data(), m_page.size());
        const qsizetype at = page.indexOf("<!"); // the doctype is the page's first markup
        if (at < 0)
            return;
        const qsizetype length = tokenLength(m_page.data() + at, end());
        // Told already when gumbo's errors point into it.
        if (std::any_of(m_errorBytes.cbegin(), m_errorBytes.cend(),
                        [&](qsizetype b) { return b >= at && b <= at + length; }))
            return;
        add(at, length, Problem::Severity::Error, CheckTexts::badDoctype());
    }

    // gumbo drops the end tag of a formatting element (</b>, </i>, </a>...) that matches no
    // open one without telling it, where the standard has a parse error. Such a tag is one
    // that no node of the tree took as its own and no error points at.
    void addUntoldEndTags()
    {
        // The bytes the tree holds as its own: tags, comments, and the text of elements whose
        // text is never markup. Other text is not: gumbo counts a dropped tag into the text
        // around it.
        std::vector<std::pair<const char *, size_t>> taken;
        // With each node: whether its text is never markup, and whether the parser moved it
        // out of a table (gumbo flags no such text: it stands before a table it follows in the
        // source).
        struct Todo
        {
            const GumboNode *node;
            bool rawText;
            bool fostered;
        };
        std::vector<Todo> todo{{m_out.output->document, false, false}};
        while (!todo.empty()) {
            const auto [node, rawText, fostered] = todo.back();
            todo.pop_back();
            const GumboVector *children = nullptr;
            bool childrenRaw = false;
            if (node->type == GUMBO_NODE_DOCUMENT) {
                children = &node->v.document.children;
            } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
                const GumboElement &el = node->v.element;
                children = &el.children;
                taken.emplace_back(el.original_tag.data, el.original_tag.length);
                taken.emplace_back(el.original_end_tag.data, el.original_end_tag.length);
                childrenRaw = el.tag_namespace != GUMBO_NAMESPACE_HTML || holdsRawText(el.tag);
            } else if (rawText || node->type == GUMBO_NODE_COMMENT || node->type == GUMBO_NODE_CDATA) {
                taken.emplace_back(node->v.text.original_text.data, node->v.text.original_text.length);
            } else if (fostered && m_page.holds(node->v.text.original_text.data)) {
                addFosterParentedText(node->v.text);
            }
            if (!children)
                continue;
            const char *nextTable = nullptr; // where the nearest table after a child starts
            for (unsigned i = children->length; i-- > 0;) {
                const auto *child = static_cast<const GumboNode *>(children->data[i]);
                const bool text = child->type == GUMBO_NODE_TEXT;
                todo.push_back({child, childrenRaw,
                                text && nextTable && child->v.text.original_text.data > nextTable});
                if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_TABLE &&
                    child->v.element.original_tag.length > 0)
                    nextTable = child->v.element.original_tag.data;
            }
        }
        std::erase_if(taken, [this](const auto &t) { return !t.second || !m_page.holds(t.first); });
        std::sort(taken.begin(), taken.end());
        std::sort(m_errorBytes.begin(), m_errorBytes.end());
        const char *end = m_page.data() + m_page.size();
        const char *from = m_page.data();
        const auto scanGap = [&](const char *to) {
            for (const char *p = from; p + 2 < to; ++p) {
                if (p[0] != '<' || p[1] != '/' || !isAlnum(p[2]))
                    continue;
                const QString name = tagNameAt(p, end);
                const GumboTag tag = gumbo_tag_enum(name.toUtf8().constData());
                if (isFormatting(tag) &&
                    !std::binary_search(m_errorBytes.begin(), m_errorBytes.end(), m_page.byteOf(p)))
                    add(m_page.byteOf(p), tokenLength(p, end), Problem::Severity::Error,
                        CheckTexts::strayEndTag(name));
                p += tokenLength(p, end) - 1;
            }
        };
        for (const auto &[data, length] : taken) {
            if (data > from)
                scanGap(data);
            from = std::max(from, data + length);
        }
        scanGap(end);
    }

    // Text the parser moves out of a table, before it: each of its characters is a parse
    // error (gumbo tells none of them).
    void addFosterParentedText(const GumboText &text)
    {
        const char *p = text.original_text.data;
        const char *stop = p + text.original_text.length;
        while (p < stop) {
            if (*p == '<') { // a tag the parser dropped, counted into the text by gumbo
                p += std::max<qsizetype>(1, tokenLength(p, end()));
                continue;
            }
            const qsizetype length = *p == '&' ? tokenLength(p, stop) : tokenLength(p, stop);
            add(m_page.byteOf(p), length, Problem::Severity::Error, CheckTexts::textInTable());
            p += std::max<qsizetype>(1, length);
        }
    }

    static bool holdsRawText(GumboTag tag)
    {
        switch (tag) {
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_TITLE:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_PLAINTEXT:
            return true;
        default:
            return false;
        }
    }

    static bool isFormatting(GumboTag tag)
    {
        switch (tag) {
        case GUMBO_TAG_A:
        case GUMBO_TAG_B:
        case GUMBO_TAG_BIG:
        case GUMBO_TAG_CODE:
        case GUMBO_TAG_EM:
        case GUMBO_TAG_FONT:
        case GUMBO_TAG_I:
        case GUMBO_TAG_NOBR:
        case GUMBO_TAG_S:
        case GUMBO_TAG_SMALL:
        case GUMBO_TAG_STRIKE:
        case GUMBO_TAG_STRONG:
        case GUMBO_TAG_TT:
        case GUMBO_TAG_U:
            return true;
        default:
            return false;
        }
    }

    void addPageRules()
    {
        std::vector<const GumboNode *> todo{m_out.output->document};
        const GumboNode *html = m_out.output->root;
        bool title = false;
        const GumboNode *head = nullptr;
        while (!todo.empty()) {
            const GumboNode *node = todo.back();
            todo.pop_back();
            const GumboVector *children = nullptr;
            if (node->type == GUMBO_NODE_DOCUMENT) {
                children = &node->v.document.children;
            } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
                const GumboElement &el = node->v.element;
                children = &el.children;
                if (el.tag_namespace == GUMBO_NAMESPACE_HTML) {
                    title = title || el.tag == GUMBO_TAG_TITLE;
                    if (el.tag == GUMBO_TAG_HEAD)
                        head = node;
                    if (el.original_tag.length > 0 && m_page.holds(el.original_tag.data))
                        checkElement(el);
                }
            }
            if (children)
                for (unsigned i = children->length; i-- > 0;)
                    todo.push_back(static_cast<const GumboNode *>(children->data[i]));
        }
        auto tagRange = [this](const GumboNode *n, qsizetype *start, qsizetype *length) {
            if (!n || n->v.element.original_tag.length == 0 ||
                !m_page.holds(n->v.element.original_tag.data))
                return false;
            *start = m_page.byteOf(n->v.element.original_tag.data);
            *length = qsizetype(n->v.element.original_tag.length);
            return true;
        };
        qsizetype start = 0, length = 0;
        if (!title) {
            if (!tagRange(head, &start, &length))
                tagRange(html, &start, &length);
            add(start, length, Problem::Severity::Warning, CheckTexts::noTitle());
        }
        if (!html || !gumbo_get_attribute(&html->v.element.attributes, "lang")) {
            start = length = 0;
            tagRange(html, &start, &length);
            add(start, length, Problem::Severity::Warning, CheckTexts::noLang());
        }
    }

    Problems take()
    {
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const Problem &a, const Problem &b) { return a.start < b.start; });
        return std::move(m_problems);
    }

private:
    // Adds a problem at bytes start..start+length of the page.
    void add(qsizetype start, qsizetype length, Problem::Severity severity, QString message)
    {
        const qsizetype from = m_page.toText(start);
        m_problems.append({from, m_page.toText(start + length) - from, severity, std::move(message)});
    }

    void checkElement(const GumboElement &el)
    {
        if (el.original_tag.length > 1 && el.original_tag.data[1] == '/')
            return; // an element the parser made from a stray end tag, such as </p> or </br>
        const qsizetype tagStart = m_page.byteOf(el.original_tag.data);
        const qsizetype tagLength = qsizetype(el.original_tag.length);
        // Names stay gumbo's bytes (lower case) until a problem needs them as text.
        std::string unknownName;
        std::string_view name;
        if (el.tag != GUMBO_TAG_UNKNOWN) {
            name = gumbo_normalized_tagname(el.tag);
        } else {
            unknownName = tagNameAt(el.original_tag.data, end()).toStdString();
            name = unknownName;
        }
        const auto text = [](std::string_view v) {
            return QString::fromUtf8(v.data(), qsizetype(v.size()));
        };
        const bool custom = HtmlNames::isCustomElement(name);
        const bool known = HtmlNames::isElement(name);
        if (!known && !custom)
            add(tagStart, tagLength, Problem::Severity::Warning, CheckTexts::unknownElement(text(name)));
        else if (HtmlNames::isObsoleteElement(name))
            add(tagStart, tagLength, Problem::Severity::Warning, CheckTexts::obsoleteElement(text(name)));
        if (el.tag == GUMBO_TAG_IMG && !gumbo_get_attribute(&el.attributes, "alt"))
            add(tagStart, tagLength, Problem::Severity::Warning, CheckTexts::imgWithoutAlt());

        for (unsigned i = 0; i < el.attributes.length; ++i) {
            const auto &a = *static_cast<const GumboAttribute *>(el.attributes.data[i]);
            if (!m_page.holds(a.original_name.data))
                continue;
            const std::string_view attr = a.name;
            if (known && !custom && !HtmlNames::isAttribute(name, attr))
                add(m_page.byteOf(a.original_name.data), qsizetype(a.original_name.length),
                    Problem::Severity::Warning, CheckTexts::unknownAttribute(text(attr), text(name)));
            const bool id = attr == "id";
            const bool reference = (attr == "src" || attr == "href") && el.tag != GUMBO_TAG_BASE;
            const bool srcset = attr == "srcset", style = attr == "style";
            if (!id && (m_folder.isEmpty() || !(reference || srcset || style)))
                continue;
            // The value as written, without its quotes.
            qsizetype valueStart = m_page.byteOf(a.original_value.data);
            QByteArray raw(a.original_value.data, qsizetype(a.original_value.length));
            if (!raw.isEmpty() && (raw.front() == '"' || raw.front() == '\'')) {
                ++valueStart;
                raw = raw.mid(1, raw.size() - (raw.size() > 1 && raw.back() == raw.front() ? 2 : 1));
            }
            if (id) {
                if (a.value[0] && !m_ids.insert(a.value).second)
                    add(valueStart, raw.size(), Problem::Severity::Warning,
                        CheckTexts::duplicateId(QString::fromUtf8(a.value)));
            } else if (reference) {
                // A value holding a character reference is checked as the browser reads it,
                // and marked whole.
                if (raw.contains('&'))
                    checkReference(QString::fromUtf8(a.value), valueStart, raw.size());
                else
                    checkReference(QString::fromUtf8(raw), valueStart, raw.size());
            } else if (srcset) {
                checkSrcset(raw, valueStart);
            } else {
                checkUrls(raw, valueStart);
            }
        }
        if (el.tag == GUMBO_TAG_STYLE && !m_folder.isEmpty()) {
            for (unsigned i = 0; i < el.children.length; ++i) {
                const auto *child = static_cast<const GumboNode *>(el.children.data[i]);
                if (child->type != GUMBO_NODE_TEXT || !m_page.holds(child->v.text.original_text.data))
                    continue;
                const GumboStringPiece &t = child->v.text.original_text;
                checkUrls(QByteArray(t.data, qsizetype(t.length)), m_page.byteOf(t.data));
            }
        }
    }

    const char *end() const { return m_page.data() + m_page.size(); }

    // The candidates of a srcset: each an address, then an optional size, comma-separated.
    void checkSrcset(const QByteArray &raw, qsizetype at)
    {
        qsizetype i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (isSpace(raw[i]) || raw[i] == ','))
                ++i;
            const qsizetype from = i;
            while (i < raw.size() && !isSpace(raw[i]))
                ++i;
            qsizetype to = i;
            if (to > from && raw[to - 1] == ',')
                --to;
            if (to > from)
                checkReference(QString::fromUtf8(raw.mid(from, to - from)), at + from, to - from);
            while (i < raw.size() && raw[i] != ',')
                ++i;
        }
    }

    void checkUrls(const QByteArray &raw, qsizetype at)
    {
        static const QRegularExpression url(
            QStringLiteral(R"re(url\(\s*(?:"([^"]*)"|'([^']*)'|([^)\s'"]*))\s*\))re"),
            QRegularExpression::CaseInsensitiveOption);
        if (!raw.contains("url(") && !raw.contains("URL("))
            return;
        // Matched on the bytes read as Latin-1, so an offset in the match is one in the bytes.
        const QString s = QString::fromLatin1(raw);
        for (auto it = url.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            for (int g = 1; g <= 3; ++g) {
                if (m.capturedStart(g) >= 0) {
                    checkReference(QString::fromUtf8(raw.mid(m.capturedStart(g), m.capturedLength(g))),
                                   at + m.capturedStart(g), m.capturedLength(g));
                    break;
                }
            }
        }
    }

    // Adds a problem when address names a local file that is not there or cannot be read.
    void checkReference(const QString &address, qsizetype at, qsizetype length)
    {
        QString a = address.trimmed();
        if (a.isEmpty() || a.startsWith(u'#') || a.startsWith(u"//"))
            return;
        // A scheme: an ASCII letter, then letters, digits, "+", "-" or ".", then ":".
        const auto schemeChar = [](QChar c, bool first) {
            return c.unicode() < 0x80 &&
                   (c.isLetter() || (!first && (c.isDigit() || c == u'+' || c == u'-' || c == u'.')));
        };
        qsizetype i = 0;
        while (i < a.size() && schemeChar(a[i], i == 0))
            ++i;
        const bool hasScheme = i > 0 && i < a.size() && a[i] == u':';
        QString path;
        if (hasScheme) {
            if (!a.startsWith(u"file:", Qt::CaseInsensitive))
                return;
            path = QUrl(a).toLocalFile();
        } else {
            for (qsizetype cut = 0; cut < a.size(); ++cut) {
                if (a[cut] == u'?' || a[cut] == u'#') {
                    a.truncate(cut);
                    break;
                }
            }
            if (a.isEmpty())
                return;
            path = QUrl::fromPercentEncoding(a.toUtf8());
            if (!path.startsWith(u'/'))
                path = m_folder + u'/' + path;
        }
        if (path.isEmpty())
            return;
        // A page names the same file again and again: each is asked of the disk once.
        auto known = m_files.constFind(path);
        if (known == m_files.cend()) {
            const QFileInfo file(path);
            known = m_files.insert(path, file.exists() && file.isReadable());
            if (!file.exists())
                add(at, length, Problem::Severity::Error, CheckTexts::missingFile(address.trimmed()));
            else if (!file.isReadable())
                add(at, length, Problem::Severity::Error, CheckTexts::unreadableFile(address.trimmed()));
            return;
        }
        if (!*known) {
            const QFileInfo file(path);
            add(at, length, Problem::Severity::Error,
                file.exists() ? CheckTexts::unreadableFile(address.trimmed())
                              : CheckTexts::missingFile(address.trimmed()));
        }
    }

    Utf8Page m_page;
    QString m_folder;
    Output m_out;
    Problems m_problems;
    std::unordered_set<std::string_view> m_ids; // gumbo's values, alive with m_out
    QHash<QString, bool> m_files;                // whether each path checked can be read
    std::vector<qsizetype> m_errorBytes; // where gumbo's errors point
};

} // namespace

namespace PageCheck {
Problems check(QStringView text, const QString &folder)
{
    Checker checker(text, folder);
    checker.addParseErrors();
    checker.addPageRules();
    return checker.take();
}

Problems parseErrors(QStringView text)
{
    Checker checker(text, QString());
    checker.addParseErrors();
    return checker.take();
}
} // namespace PageCheck
