// The checks of a page as plain functions: each kind of problem at its range with its
// severity, and pages that must give none.
#include "check/CheckTexts.h"
#include "check/PageCheck.h"
#include "check/TextPlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs initTestCase once first. Then each slot with a matching _data function runs once
// per row that function adds.
class PageCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void problems_data();
    void problems();
    void referencesOfAPageWithoutFileAreNotChecked();
    void rangesCountCharactersNotBytes();
    void places_data();
    void places();

private:
    // The folder that local references resolve against. It lives as long as the test object and is
    // removed with it.
    QTemporaryDir m_dir;
};

namespace {
// A page that holds no problem around body.
QString page(const QString &body)
{
    // The header and footer give none of the errors or warnings tested below: a doctype, lang,
    // charset, a title and CR LF line ends. So in most rows the expected problems come only from
    // the body.
    return QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">"
                          "\r\n<title>t</title>\r\n</head>\r\n<body>\r\n%1\r\n</body>\r\n</html>\r\n")
        .arg(body);
}

// Each problem as "E|W [the text of its range] message".
QStringList described(const Problems &problems, const QString &text)
{
    // A range is shown by the text it covers, not by numbers, so a wrong offset shows up as wrong
    // text in the comparison. A zero-length range gives "[]".
    QStringList out;
    for (const Problem &p : problems)
        out << QStringLiteral("%1 [%2] %3")
                   .arg(QChar(p.severity == Problem::Severity::Error ? u'E' : u'W'))
                   .arg(text.mid(p.start, p.length), p.message);
    return out;
}

// The expected strings use the same "E|W [range] message" form that described produces, so
// QCOMPARE compares like with like.
QString e(const QString &range, const QString &message)
{
    return QStringLiteral("E [%1] %2").arg(range, message);
}
QString w(const QString &range, const QString &message)
{
    return QStringLiteral("W [%1] %2").arg(range, message);
}
} // namespace

// Creates img/there.png, there.css and big.png as empty files under m_dir. Every other local name
// a row refers to is meant to be missing.
void PageCheckTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("img")));
    // Each file is created when opened for writing and closed when f goes out of scope at the end
    // of the iteration.
    for (const char *name : {"img/there.png", "there.css", "big.png"}) {
        QFile f(m_dir.filePath(QLatin1StringView(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void PageCheckTest::problems_data()
{
    // The expected list is in order: problems() compares the whole list, so order counts.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    using T = CheckTexts;

    // Parse errors, each at the token where the parser meets it.
    QTest::newRow("stray end tag") << page("<p>a</span></p>")
                                   << QStringList{e("</span>", T::strayEndTag("span"))};
    // </b> closes b while i is still open, which is one error. Then </i> finds no i left open, so
    // it is a second error, a stray end tag.
    QTest::newRow("misnested <b><i></b>")
        << page("<b><i>x</b></i>")
        << QStringList{e("</b>", T::endTagLeavesOpen("b", "i")), e("</i>", T::strayEndTag("i"))};
    QTest::newRow("stray end tag of a formatting element")
        << page("<p>b</i></p>") << QStringList{e("</i>", T::strayEndTag("i"))};
    // Each character of the misplaced text is its own error, so "ab" gives two one-character
    // ranges.
    QTest::newRow("text in a table, each character")
        << page("<table><tr><td>x</td></tr>ab</table>")
        << QStringList{e("a", T::textInTable()), e("b", T::textInTable())};
    QTest::newRow("end tag while an element inside is open")
        << page("<div><span>x</div>") << QStringList{e("</div>", T::endTagLeavesOpen("div", "span"))};
    // Without a doctype, the error sits on the first token, the html start tag with its attribute.
    QTest::newRow("no doctype")
        << QStringLiteral("<html lang=\"en\"><head><title>t</title></head></html>")
        << QStringList{e("<html lang=\"en\">", T::noDoctype())};
    QTest::newRow("an HTML 4 doctype")
        << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
                          "<html lang=\"en\"><title>t</title></html>")
        << QStringList{e("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", T::badDoctype())};
    QTest::newRow("& that starts no reference")
        << page("x &bogus; y") << QStringList{e("&bogus;", T::badCharacterReference())};
    QTest::newRow("reference without ;")
        << page("&copy 2026") << QStringList{e("&copy", T::referenceWithoutSemicolon())};
    QTest::newRow("duplicate attribute")
        << page("<p class=a class=b>x</p>") << QStringList{e("class", T::duplicateAttribute("class"))};
    QTest::newRow("< in an unquoted value")
        << page("<p title=a<b>x</p>") << QStringList{e("<", T::badUnquotedValue())};
    QTest::newRow("self-closing non-void element")
        << page("<div/>x</div>") << QStringList{e("<div/>", T::selfClosingNonVoid("div"))};
    // The problem found at the end of the text has a zero-length range, which is why the expected
    // range is "".
    QTest::newRow("element still open at the end")
        << QStringLiteral("<!DOCTYPE html><html lang=en><title>t</title><template>")
        << QStringList{e("", T::openAtEnd("template"))};

    // Rules of the page as parsed: warnings.
    QTest::newRow("id used twice")
        << page("<p id=\"a\">x</p><div id=\"a\"></div>")
        << QStringList{w("a", T::duplicateId("a"))};
    QTest::newRow("img without alt")
        << page("<img src=\"img/there.png\">")
        << QStringList{w("<img src=\"img/there.png\">", T::imgWithoutAlt())};
    // The missing title is marked on the <head> start tag.
    QTest::newRow("no title")
        << QStringLiteral("<!DOCTYPE html><html lang=en><head><meta charset=utf-8></head></html>")
        << QStringList{w("<head>", T::noTitle())};
    QTest::newRow("no lang")
        << QStringLiteral("<!DOCTYPE html><html><title>t</title></html>")
        << QStringList{w("<html>", T::noLang())};
    QTest::newRow("unknown element")
        << page("<blink>x</blink>") << QStringList{w("<blink>", T::unknownElement("blink"))};
    QTest::newRow("unknown attribute")
        << page("<p colour=\"red\">x</p>")
        << QStringList{w("colour", T::unknownAttribute("colour", "p"))};
    // Each obsolete element is warned about at its own start tag, attributes included.
    QTest::newRow("obsolete elements")
        << page("<center><font color=red>x</font></center>")
        << QStringList{w("<center>", T::obsoleteElement("center")),
                       w("<font color=red>", T::obsoleteElement("font"))};

    // References to local files: errors, the address marked.
    QTest::newRow("missing src, href, srcset and url()")
        << page("<img alt=\"\" src=\"img/gone.png\" srcset=\"img/there.png 1x, big.png 2x, "
                "huge.png 3x\"><a href=\"gone.html?q=1#top\">x</a>"
                "<div style=\"background: url('bg.jpg')\"></div>"
                "<style>p { background: URL(there.css) } b { background: url(\"b.png\") }</style>")
        << QStringList{e("img/gone.png", T::missingFile("img/gone.png")),
                       e("huge.png", T::missingFile("huge.png")),
                       e("gone.html?q=1#top", T::missingFile("gone.html?q=1#top")),
                       e("bg.jpg", T::missingFile("bg.jpg")), e("b.png", T::missingFile("b.png"))};

    // No problem.
    QTest::newRow("a valid page with the common elements")
        << page("<header><nav><ul><li><a href=\"#main\">Main</a></li>"
                "<li><a href=\"https://example.org/x.html\">Away</a></li></ul></nav></header>\r\n"
                "<main id=\"main\"><h1>Title</h1><h2 class=\"sub\">Sub</h2>\r\n"
                "<p>Text with <em>stress</em>, <strong>weight</strong>, <code>code</code>, "
                "&amp; &lt;escapes&gt; &copy; &#169;<br>a line<span>.</span></p>\r\n"
                "<img src=\"img/there.png\" alt=\"A picture\" width=\"10\" height=\"10\" "
                "srcset=\"big.png 2x\" loading=\"lazy\">\r\n"
                "<figure><img src=\"big.png\" alt=\"\"><figcaption>Cap</figcaption></figure>\r\n"
                "<table><thead><tr><th scope=\"col\">H</th></tr></thead>"
                "<tbody><tr><td colspan=\"2\">D</td></tr></tbody></table>\r\n"
                "<form action=\"https://example.org/\" method=\"post\"><label for=\"n\">Name"
                "</label><input id=\"n\" name=\"n\" type=\"text\" required>"
                "<select name=\"s\"><option value=\"1\" selected>One</option></select>"
                "<textarea name=\"t\" rows=\"3\"></textarea><button type=\"submit\">Go</button>"
                "</form>\r\n<ol><li>One</li></ol><dl><dt>T</dt><dd>D</dd></dl>\r\n"
                "<section><article><aside>A</aside></article></section>\r\n"
                "<video controls src=\"https://example.org/v.webm\"></video>\r\n"
                "<svg viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>\r\n"
                "<my-widget mood=\"calm\"></my-widget>"
                "<p data-count=\"3\" aria-label=\"x\" role=\"note\" onclick=\"go()\" hidden>y</p>\r\n"
                "<link rel=\"stylesheet\" href=\"there.css\"><script src=\"data:,\"></script>\r\n"
                "<a href=\"mailto:me@example.org\">mail</a><a href=\"img/\">folder</a></main>\r\n"
                "<footer><small>Small</small></footer>")
        << QStringList{};
}

// Runs once per row of problems_data. An extra, missing or reordered problem makes the comparison
// fail.
void PageCheckTest::problems()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Passing m_dir's path makes relative references resolve into the files created by
    // initTestCase.
    QCOMPARE(described(PageCheck::check(text, m_dir.path()), text), expected);
}

// With an empty folder path, references are left unchecked. So gone.png and gone.html, which would
// be missing in m_dir, give nothing.
void PageCheckTest::referencesOfAPageWithoutFileAreNotChecked()
{
    const QString text = page("<img alt=\"\" src=\"gone.png\"><a href=\"gone.html\">x</a>");
    QCOMPARE(described(PageCheck::check(text, QString()), text), QStringList{});
}

// Ranges index the QString, that is UTF-16 units. Before </span>, é, € and the emoji take 1+1+2 =
// 4 units but 2+3+4 = 9 UTF-8 bytes. A byte offset would land 5 units too far, and mid would show
// other text.
void PageCheckTest::rangesCountCharactersNotBytes()
{
    // Characters of two, three and four bytes in UTF-8 (the last two UTF-16 units) before
    // the problem.
    const QString text = page(QStringLiteral("é€\U0001F600 </span>"));
    QCOMPARE(described(PageCheck::check(text, m_dir.path()), text),
             QStringList{e("</span>", CheckTexts::strayEndTag("span"))});
}

void PageCheckTest::places_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("start") << "ab" << qsizetype(0) << 1 << 1;
    QTest::newRow("after CR LF") << "ab\r\ncd" << qsizetype(5) << 2 << 2;
    // In "ab\ncd", offset 3 is 'c', the first character after LF.
    QTest::newRow("after LF") << "ab\ncd" << qsizetype(3) << 2 << 1;
    QTest::newRow("lone CR is no line end") << "a\rb" << qsizetype(2) << 1 << 3;
    // The emoji takes units 0 and 1 but counts as one column, so offset 2 ('x') is column 2.
    QTest::newRow("a surrogate pair is one column")
        << QStringLiteral("\U0001F600x") << qsizetype(2) << 1 << 2;
}

void PageCheckTest::places()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, offset);
    QFETCH(int, line);
    QFETCH(int, column);
    // Two offsets are asked for, and a place comes back for each. Only the second, for the row's
    // offset, is compared.
    const QList<TextPlace> found = placesOf(text, {0, offset});
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[1].line, line);
    QCOMPARE(found[1].column, column);
}

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(PageCheckTest)
#include "tst_page_check.moc"
