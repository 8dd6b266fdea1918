/*
 * Colours HTML one line at a time with a character-by-character state machine. The state carried
 * between lines packs the current mode with the body (style or script) that a start tag has opened
 * but not yet finished with ">". A token that can span lines (a quoted value, a comment, a
 * doctype) is closed by the closing text that runOf gives for its mode. When no closing text is
 * found, the mode stays the same and the next line carries on in it. placeOf reads only the mode
 * part of a state.
 */
#include "text/HtmlLexer.h"

namespace HtmlLexer {

namespace {

// Modes run 0 to 8, so they fit in the four low bits that pack() gives them.
enum Mode : int
{
    InText,
    InTag,      // after a tag's name, among its attributes
    AfterEqual, // an attribute's "=", before its value
    InDoubleQuoted,
    InSingleQuoted,
    InComment,
    InDoctype,
    InStyle,
    InScript,
};

// The body a tag opens once its ">" comes: none, <style>'s or <script>'s.
enum Body : int
{
    NoBody,
    StyleBody,
    ScriptBody
};

// For example, InTag (1) with ScriptBody (2) packs to 1 | 32 = 33, and lexLine unpacks it with &
// 0xF and >> 4.
int pack(int mode, int body)
{
    return mode | (body << 4);
}

// A token that may run on past its line: what closes it, its kind, and the mode after it.
struct Run
{
    QStringView closing;
    Kind kind;
    int next;
};

// Only the four run modes reach this function, and the default branch serves InDoctype.
Run runOf(int mode)
{
    switch (mode) {
    case InDoubleQuoted:
        return {u"\"", Kind::Value, InTag};
    case InSingleQuoted:
        return {u"'", Kind::Value, InTag};
    case InComment:
        return {u"-->", Kind::Comment, InText};
    default:
        return {u">", Kind::Doctype, InText};
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_' || c == u'.';
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n';
}

} // namespace

// The pending body is ignored here, so just after "<script" the place is still Tag, not Script.
Place placeOf(int state)
{
    switch (state & 0xF) {
    case InTag:
    case AfterEqual:
        return Place::Tag;
    case InDoubleQuoted:
    case InSingleQuoted:
        return Place::Value;
    case InComment:
        return Place::Comment;
    case InDoctype:
        return Place::Doctype;
    case InStyle:
        return Place::Css;
    case InScript:
        return Place::Script;
    default:
        return Place::Text;
    }
}

int lexLine(QStringView line, int state, std::vector<Span> *spans)
{
    int mode = state & 0xF;
    int body = state >> 4;
    const int n = int(line.size());
    int i = 0;
    // Empty spans are dropped, as when a run's closing text begins the line.
    const auto add = [spans](int start, int end, Kind kind) {
        if (end > start)
            spans->push_back({start, end - start, kind});
    };
    // From start up to the end of the line, or past the closing text found from searchFrom
    // on, as one token of kind; past the closing text, the mode is next.
    const auto through = [&](int start, int searchFrom, QStringView closing, Kind kind, int next) {
        // The search starts past the opening text, so "<!-->" cannot close on its own "--" and a
        // quote cannot close on itself.
        const qsizetype at = line.indexOf(closing, searchFrom, Qt::CaseInsensitive);
        // With no closing text the token runs to the line's end and the mode is left unchanged, so
        // the next line resumes inside it.
        const int end = at < 0 ? n : int(at + closing.size());
        add(start, end, kind);
        i = end;
        if (at >= 0)
            mode = next;
    };
    // Up to the tag that closes a style or script body, which is then read as a tag.
    const auto bodyUntil = [&](QStringView closing, Kind kind) {
        // The search ignores case, so "</SCRIPT" also ends the body, and it stops before the end
        // tag so InText reads that tag as a tag.
        const qsizetype at = line.indexOf(closing, i, Qt::CaseInsensitive);
        const int end = at < 0 ? n : int(at);
        add(i, end, kind);
        i = end;
        if (at >= 0)
            mode = InText;
    };
    const auto endTag = [&](int length) {
        add(i, i + length, Kind::Tag);
        i += length;
        // The body recorded by the start tag decides what follows ">", and it is cleared so the
        // body is entered only once.
        mode = body == StyleBody ? InStyle : body == ScriptBody ? InScript : InText;
        body = NoBody;
    };

    while (i < n) {
        const QChar c = line[i];
        switch (mode) {
        case InText:
            if (c == u'<') {
                // "<!" without "--" is a doctype-like token, such as "<!DOCTYPE html>", whose ">"
                // is searched for from just after "<!".
                if (line.mid(i).startsWith(u"<!--") || (i + 1 < n && line[i + 1] == u'!')) {
                    mode = line.mid(i).startsWith(u"<!--") ? InComment : InDoctype;
                    const Run run = runOf(mode);
                    through(i, i + (mode == InComment ? 4 : 2), run.closing, run.kind, run.next);
                    continue;
                }
                const bool closing = i + 1 < n && line[i + 1] == u'/';
                int end = i + (closing ? 2 : 1);
                // A "<" not followed by a letter (after an optional "/") stays text, as in "a <
                // b".
                if (end < n && line[end].isLetter()) {
                    const int nameStart = end;
                    while (end < n && isNameChar(line[end]))
                        ++end;
                    const QStringView name = line.mid(nameStart, end - nameStart);
                    // An end tag such as "</script>" opens no body.
                    body = closing ? NoBody
                           : name.compare(u"style", Qt::CaseInsensitive) == 0 ? StyleBody
                           : name.compare(u"script", Qt::CaseInsensitive) == 0 ? ScriptBody
                                                                                 : NoBody;
                    add(i, end, Kind::Tag);
                    i = end;
                    mode = InTag;
                    continue;
                }
                ++i;
            } else if (c == u'&') {
                int end = i + 1;
                // An entity is at most 31 letters, digits or "#" after "&", and must end in ";"
                // with at least one character between. For "&amp;" the scan stops at index 4 and
                // the span is 5 long, while "&;" and "& x" stay text.
                while (end < n && end - i < 32 && (line[end].isLetterOrNumber() || line[end] == u'#'))
                    ++end;
                if (end < n && line[end] == u';' && end > i + 1) {
                    add(i, end + 1, Kind::Entity);
                    i = end + 1;
                } else {
                    ++i;
                }
            } else {
                ++i;
            }
            break;
        case InTag:
        case AfterEqual:
            // Spaces after "=" keep AfterEqual, so in `a = "x"` the quote still starts a value.
            if (isSpace(c)) {
                ++i;
            } else if (c == u'>') {
                endTag(1);
            } else if (c == u'/' && i + 1 < n && line[i + 1] == u'>') {
                body = NoBody; // <script/> opens no body
                endTag(2);
            } else if (c == u'=') {
                ++i;
                mode = AfterEqual;
            } else if (mode == AfterEqual && (c == u'"' || c == u'\'')) {
                mode = c == u'"' ? InDoubleQuoted : InSingleQuoted;
                const Run run = runOf(mode);
                through(i, i + 1, run.closing, run.kind, run.next);
            } else {
                // An unquoted name or value runs to a space, ">" or "=". Only among attributes
                // does it also stop before "/>", so after "=" a "/" stays in the value, as in
                // href=/x.
                int end = i;
                while (end < n && !isSpace(line[end]) && line[end] != u'>' && line[end] != u'=' &&
                       !(mode == InTag && line[end] == u'/' && end + 1 < n && line[end + 1] == u'>'))
                    ++end;
                if (end == i)
                    end = i + 1;
                // Whatever follows "=" is a value, and the mode then goes back to reading
                // attributes.
                add(i, end, mode == AfterEqual ? Kind::Value : Kind::Attribute);
                i = end;
                mode = InTag;
            }
            break;
        case InDoubleQuoted:
        case InSingleQuoted:
        case InComment:
        case InDoctype: {
            const Run run = runOf(mode);
            // Here the run was opened on an earlier line, so the closing text is searched for from
            // the line's start.
            through(i, i, run.closing, run.kind, run.next);
            break;
        }
        case InStyle:
            bodyUntil(u"</style", Kind::Css);
            break;
        case InScript:
            bodyUntil(u"</script", Kind::Script);
            break;
        default:
            mode = InText;
            break;
        }
    }
    return pack(mode, body);
}

} // namespace HtmlLexer
