/*
 * Checks that the live preview follows edits to the source. With Auto Update on, an edit either
 * patches the shown document in place, keeping what the page's scripts did, or loads it anew;
 * either way the result must match a fresh load of the new source. FollowingWindow sets up a real
 * window with the preview's map attached, and its settle must run after each edit before the page
 * is inspected. A marker set in the page tells the two outcomes apart: it survives a patch and is
 * lost on a load. Further tests check the caret outline and Ctrl+click, and run the map's parser
 * over a corpus of parsing cases.
 */
#include "WebWindow.h"
#include "WindowParts.h"
#include "platform/PreviewOutline.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QWebEngineScript>

namespace {

// The value of script in the editor's own world of the page, where its map runs.
QVariant evaluateOwn(QWebEnginePage *page, const QString &script)
{
    // Uses a 60-second timeout and the ApplicationWorld, the isolated world where the map's global
    // larkspirePreview is visible and the page's scripts cannot reach it.
    return evaluate(page, script, 60000, QWebEngineScript::ApplicationWorld);
}

// Reads the file as UTF-8; an unreadable file gives an empty string, which the callers' checks
// turn into a failure.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// documentElement.outerHTML leaves out the doctype, so its name is put in front, and a patched
// page and a fresh load then compare as whole text.
const QString kSerialize = QStringLiteral(
    "(document.doctype ? '<!DOCTYPE ' + document.doctype.name + '>' : '') +"
    " document.documentElement.outerHTML");

// The document a fresh load of source gives, serialized.
QString freshLoad(const QString &source)
{
    // A separate page with no editor attached, so only the engine's own parse shapes the result.
    QWebEnginePage page;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(source, QUrl(QStringLiteral("http://fresh.localhost/")));
    // A load that does not finish within 30 seconds gives a placeholder, which then fails the
    // comparison.
    if (!loaded.wait(30000))
        return QStringLiteral("(no load)");
    return evaluate(&page, kSerialize).toString();
}

// A window whose preview shows source with Auto Update on, held by the preview's map.
struct FollowingWindow : RealWindow
{
    explicit FollowingWindow(const QString &source)
    {
        // Auto Update goes on before the text is set, so the new source reaches the preview as a
        // change.
        parts(*window).auto_update_on()->click();
        parts(*window).txtWrite().setText(source);
        settle();
        // A whole new page is loaded, not patched: the window's first page had another head.
        if (!webPreview->attached()) {
            // Passing true forces a full load; settle then waits for it.
            parts(*window).preview().update_Click(true);
            settle();
        }
        QVERIFY(webPreview->attached());
    }
    // Polls for up to 30 seconds until the preview has stopped writing and the web side reports it
    // has settled; checking earlier could see an older page.
    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!parts(*window).preview().writing() && webPreview->settled(),
                                 30000);
    }
    // Replaces length characters at start, as typing does, and waits for the preview.
    void edit(qsizetype start, qsizetype length, const QString &text)
    {
        // Selecting the range and replacing it goes through the pane as a typed change would, so
        // the preview gets an edit at that position rather than a whole new text.
        PlainTextPane &pane = parts(*window).txtWrite();
        pane.setSelStart(start);
        pane.setSelLength(length);
        pane.setSelText(text);
        settle();
    }
    // The marker is set in the page's main world by the tests; it is still there only if the
    // document was not loaded anew.
    bool marked() { return evaluate(page, QStringLiteral("window.marker === 1")).toBool(); }
};

} // namespace

class PreviewFollowsTest : public QObject
{
    Q_OBJECT
private slots:
    void editsChangeThePageInPlace_data();
    void editsChangeThePageInPlace();
    void randomEditsGiveThePageALoadGives_data();
    void randomEditsGiveThePageALoadGives();
    void caretIsOutlinedAndCtrlClickFindsTheSource();
    void mapParseBuildsTheCorpusTrees();
};

// Each row gives a page, a script run in it before the edit, a text to find and what replaces it,
// whether the edit should patch in place, and a check that must come true afterwards. Rows with
// inPlace false cover scripts, the title, a base element, an event handler attribute and nodes a
// script moved beside the change, where a load is expected.
void PreviewFollowsTest::editsChangeThePageInPlace_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("script"); // what the page's scripts did before the edit
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("check");

    const QString page = QStringLiteral(
        "<!DOCTYPE html><html><head><title>t</title><style>#a { color: red }</style></head>"
        "<body><p id=\"a\" style=\"background: red\">one</p><p id=\"b\">two</p>"
        "<input id=\"i\"><div style=\"height: 3000px\"></div></body></html>");
    // Handles to the three elements; the row's script and its check run in separate evaluations,
    // so each that needs them starts with this text.
    const QString a = QStringLiteral("var a = document.getElementById('a'),"
                                     " b = document.getElementById('b'),"
                                     " i = document.getElementById('i');");
    QTest::newRow("text; a class a script set stays")
        << page << a + "b.className = 'green'" << "one" << "uno" << true
        << a + "a.textContent === 'uno' && b.className === 'green'";
    QTest::newRow("style rule added at the end; a script's style stays")
        << page << a + "b.style.color = 'green'"
        << "</body>" << "<style>#a { color: blue }</style></body>" << true
        << a + "getComputedStyle(a).color === 'rgb(0, 0, 255)' && b.style.color === 'green'";
    QTest::newRow("style attribute") << page << QString() << "background: red"
                                     << "background: blue" << true
                                     << a + "getComputedStyle(a).backgroundColor === "
                                            "'rgb(0, 0, 255)'";
    QTest::newRow("style element in the head") << page << QString() << "color: red"
                                               << "color: blue" << true
                                               << a + "getComputedStyle(a).color === "
                                                      "'rgb(0, 0, 255)'";
    QTest::newRow("a node a script made stays")
        << page << "document.body.appendChild(document.createElement('aside')).id = 'made'"
        << "two" << "deux" << true << "document.getElementById('made') !== null";
    // The tall div lets the page scroll to 300, which must still hold after the patch.
    QTest::newRow("typed value, focus and scroll stay")
        << page << a + "i.value = 'typed'; i.focus(); scrollTo(0, 300)" << "one" << "eins" << true
        << a + "i.value === 'typed' && document.activeElement === i && scrollY === 300";
    // The map works in a world of the editor's own, whatever the page did to its methods.
    QTest::newRow("the page's own methods replaced")
        << page << "function no() { window.ran = 1; }"
                   "Node.prototype.insertBefore = Node.prototype.appendChild = no;"
                   "Element.prototype.setAttribute = Element.prototype.remove = no;"
                   "Object.defineProperty(CharacterData.prototype, 'data', {set: no});"
                   "window.DOMParser = no;"
        << "one" << "uno" << true
        << "document.getElementById('a').textContent === 'uno' && !window.ran";
    QTest::newRow("element added") << page << QString() << "<input" << "<p id=\"c\">three</p><input"
                                   << true << "document.getElementById('c').textContent === 'three'";
    QTest::newRow("element removed") << page << QString() << "<p id=\"b\">two</p>" << QString()
                                     << true << "document.getElementById('b') === null";
    QTest::newRow("attribute beside one a script set")
        << page << a + "b.className = 'green'" << "id=\"b\"" << "id=\"b\" title=\"t\"" << true
        << a + "b.title === 't' && b.className === 'green'";
    QTest::newRow("script: loads")
        << page + "<script>window.ran = 1</script>" << QString() << "ran = 1" << "ran = 2" << false
        << "window.ran === 2";
    QTest::newRow("title: loads") << page << QString() << "<title>t" << "<title>new" << false
                                  << "document.title === 'new'";
    QTest::newRow("base: loads") << page << QString() << "<title>"
                                 << "<base href=\"http://example.org/\"><title>" << false
                                 << "document.baseURI === 'http://example.org/'";
    QTest::newRow("event handler: loads")
        << page << QString() << "<p id=\"b\"" << "<p id=\"b\" onclick=\"go()\"" << false
        << "document.getElementById('b').hasAttribute('onclick')";
    QTest::newRow("nodes a script moved round the change: loads")
        << page << a + "document.body.insertBefore(b, a)" << "</p><p id=\"b\""
        << "</p><p id=\"c\">c</p><p id=\"b\"" << false
        << "document.getElementById('c').previousElementSibling.id === 'a'";
}

void PreviewFollowsTest::editsChangeThePageInPlace()
{
    QFETCH(QString, page);
    QFETCH(QString, script);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, inPlace);
    QFETCH(QString, check);

    FollowingWindow w(page);
    // The marker is set in the same evaluation as the row's script, after it.
    evaluate(w.page, script + QStringLiteral("; window.marker = 1"));
    // The edit replaces the first place from occurs in the page.
    const qsizetype at = page.indexOf(from);
    QVERIFY(at >= 0);
    w.edit(at, from.size(), to);
    QCOMPARE(w.marked(), inPlace);
    // Retried, since the check may not hold at the instant settle returns.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(w.page, check).toBool(), 10000);
    QVERIFY(w.webPreview->attached());

    // UPDATE! with Shift held loads the page anew whatever changed.
    evaluate(w.page, QStringLiteral("window.marker = 1"));
    // Shift+click on UPDATE! loads the page even though nothing changed, so the marker must be
    // gone.
    QTest::mouseClick(parts(*w.window).update(), Qt::LeftButton, Qt::ShiftModifier);
    w.settle();
    QVERIFY(!w.marked());
}

void PreviewFollowsTest::randomEditsGiveThePageALoadGives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("blocks"); // the page is mostly plain blocks
    // The pages come from the test pages directory given at build time.
    const QString pages = QStringLiteral(LARKSPIRE_TEST_PAGES "/");
    QTest::newRow("article") << pages + "article.html" << true;
    QTest::newRow("shop") << pages + "shop.html" << false;
    QTest::newRow("tag soup") << pages + "tagsoup.html" << false;
    QTest::newRow("manual") << pages + "manual.html" << true;
}

void PreviewFollowsTest::randomEditsGiveThePageALoadGives()
{
    QFETCH(QString, file);
    const QString source = readText(file);
    QVERIFY(!source.isEmpty());
    FollowingWindow w(source);
    PlainTextPane &pane = parts(*w.window).txtWrite();

    // Fragments that open and close elements, split tags and comments, add attributes and escape
    // text, so random edits also leave the markup broken or half-formed.
    const QStringList pieces = {
        QStringLiteral("x"),      QStringLiteral(" "),     QStringLiteral("<p>"),
        QStringLiteral("</p>"),   QStringLiteral("<b>"),   QStringLiteral("</b>"),
        QStringLiteral("<div>"),  QStringLiteral("</div>"), QStringLiteral("<li>"),
        QStringLiteral("&amp;"),  QStringLiteral("<"),     QStringLiteral(">"),
        QStringLiteral("\""),     QStringLiteral(" class=\"k\""), QStringLiteral("<!--"),
        QStringLiteral("-->"),    QStringLiteral("<td>"),  QStringLiteral("<br>"),
        QStringLiteral("\n"),     QStringLiteral("</span>"), QStringLiteral("<i>x</i>"),
    };
    // A fixed value mixed with the file name's hash, so each page gets its own sequence of edits.
    QRandomGenerator random(0x1a2b3c ^ uint(qHash(QFileInfo(file).fileName())));
    int inPlace = 0;
    int inPart = 0;
    int partsBefore = 0;
    constexpr int kEdits = 30;
    for (int i = 0; i < kEdits; ++i) {
        // A change is parsed alone, where it can be, once the page's positions are known.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluateOwn(w.page, QStringLiteral("larkspirePreview.positionsKnown()")).toBool(),
            10000);
        evaluate(w.page, QStringLiteral("window.marker = 1"));
        const QString text = pane.text();
        // kind 0 only inserts, 1 only removes and 2 replaces. removed is 1 to 8, cut to what is
        // left after at: with 3 characters left and 8 drawn it removes 3.
        const qsizetype at = random.bounded(int(text.size()));
        const int kind = random.bounded(3);
        const qsizetype removed =
            kind == 0 ? 0 : std::min<qsizetype>(random.bounded(1, 9), text.size() - at);
        const QString added = kind == 1 ? QString() : pieces.at(random.bounded(int(pieces.size())));
        w.edit(at, removed, added);
        // A surviving marker means the edit patched in place. The map's part-parse count is a
        // running total, so its difference from the previous total gives this edit's share. A load
        // starts the map afresh, so the previous total goes back to zero.
        if (w.marked()) {
            ++inPlace;
            const int parts =
                evaluateOwn(w.page, QStringLiteral("larkspirePreview.parseCounts().part")).toInt();
            inPart += parts - partsBefore;
            partsBefore = parts;
        } else {
            partsBefore = 0;
        }
        // The page a fresh load of the new source gives is the reference for the live one.
        const QString expected = freshLoad(pane.text());
        const QString live = evaluate(w.page, kSerialize).toString();
        // On a mismatch the source and both serializations are printed before the check fails.
        if (live != expected) {
            qWarning().noquote() << "edit" << i << "at" << at << "removed" << removed << "added"
                                 << added << "\n--- source\n" << pane.text() << "\n--- live\n"
                                 << live << "\n--- fresh\n" << expected;
        }
        QVERIFY(live == expected);
    }
    qInfo("%d of %d edits changed the page in place, %d of them parsed alone", inPlace, kEdits,
          inPart);
    // Most edits fall in the body, where a page without scripts is changed in place; in a page
    // of plain blocks, some alone.
    QVERIFY2(inPlace >= kEdits / 2, qPrintable(QString::number(inPlace)));
    QFETCH(bool, blocks);
    if (blocks)
        QVERIFY(inPart > 0);
}

void PreviewFollowsTest::caretIsOutlinedAndCtrlClickFindsTheSource()
{
    const QString source = QStringLiteral(
        "<!DOCTYPE html><html><head><title>t</title></head><body>\n"
        "<h1 id=\"h\">Head</h1>\n"
        "<p id=\"p\">Some <em id=\"e\">stressed</em> words and <a id=\"l\" "
        "href=\"https://example.org/\">a link</a>. </p>\n"
        "<div style=\"margin-top: 3000px\">far <span id=\"s\">below</span></div>\n"
        "<script>document.getElementById('p').appendChild(document.createElement('b'))"
        ".id = 'made';\ndocument.getElementById('made').textContent = 'made';</script>\n"
        "</body></html>");
    FollowingWindow w(source);
    PlainTextPane &pane = parts(*w.window).txtWrite();
    QPlainTextEdit &edit = pane.widget();
    // The overlay the preview draws around the element at the source caret.
    PreviewOutline *outline = w.webPreview->outline();
    w.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));

    // An element's bounding rectangle in the view's coordinates, or an empty rectangle if the
    // element is not found.
    const auto rectOf = [&](const QString &id) {
        const QVariantList r = evaluate(w.page, QStringLiteral("(function (r) { return [r.left, "
                                                               "r.top, r.width, r.height]; })"
                                                               "(document.getElementById('%1')"
                                                               ".getBoundingClientRect())")
                                                    .arg(id))
                                   .toList();
        return r.size() == 4 ? QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal())
                             : QRectF();
    };

    // The caret in the source is outlined in the preview, element by element.
    edit.setFocus();
    // Two characters into "stressed", inside the em element.
    pane.setSelStart(source.indexOf(QStringLiteral("stressed")) + 2);
    QTRY_COMPARE_WITH_TIMEOUT(outline->name(), QStringLiteral("em"), 10000);
    QVERIFY(outline->isVisible());
    QCOMPARE(outline->framed(), rectOf(QStringLiteral("e")));
    pane.setSelStart(source.indexOf(QStringLiteral("Head<")));
    QTRY_COMPARE_WITH_TIMEOUT(outline->name(), QStringLiteral("h1"), 10000);
    // Outside the body there is none.
    pane.setSelStart(source.indexOf(QStringLiteral("<title>")) + 8);
    QTRY_VERIFY_WITH_TIMEOUT(!outline->isVisible(), 10000);
    // Off screen, it is brought into view.
    pane.setSelStart(source.indexOf(QStringLiteral("below")));
    QTRY_COMPARE_WITH_TIMEOUT(outline->name(), QStringLiteral("span"), 10000);
    // The span sits below a 3000px margin, so bringing it into view must have scrolled past 2000.
    QVERIFY(evaluate(w.page, QStringLiteral("scrollY")).toInt() > 2000);
    QTRY_COMPARE_WITH_TIMEOUT(outline->framed(), rectOf(QStringLiteral("s")), 10000);
    // It follows an edit.
    pane.setSelText(QStringLiteral("<i>new</i>"));
    pane.setSelStart(pane.text().indexOf(QStringLiteral("new<")));
    QTRY_COMPARE_WITH_TIMEOUT(outline->name(), QStringLiteral("i"), 10000);
    // And goes when the source pane loses the focus.
    parts(*w.window).update()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!outline->isVisible(), 10000);
    evaluate(w.page, QStringLiteral("scrollTo(0, 0)"));

    // Ctrl+click puts the caret before the start tag of the element clicked.
    QVERIFY(w.hearsClicks());
    const auto ctrlClick = [&](const QString &id) {
        const QRectF r = rectOf(id);
        // The page is hit where it has settled after its scrolling.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("document.elementFromPoint("
                                                                  "%1, %2).id")
                                                       .arg(r.center().x())
                                                       .arg(r.center().y()))
                                      .toString(),
                                  id, 10000);
        // The click goes to the view's focus proxy, the widget that receives input for the web
        // view.
        QTest::mouseClick(w.webPreview->view()->focusProxy(), Qt::LeftButton, Qt::ControlModifier,
                          r.center().toPoint());
    };
    // Taken before any click; the expected caret positions are found in this text.
    const QString text = pane.text();
    ctrlClick(QStringLiteral("e"));
    QTRY_COMPARE_WITH_TIMEOUT(pane.selStart(), text.indexOf(QStringLiteral("<em")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(edit.hasFocus(), 10000);
    // On a link it follows nothing.
    ctrlClick(QStringLiteral("l"));
    QTRY_COMPARE_WITH_TIMEOUT(pane.selStart(), text.indexOf(QStringLiteral("<a id")), 10000);
    // Half a second gives a launch time to happen before checking that none did and the preview
    // still shows its file.
    QTest::qWait(500);
    QVERIFY(w.launcher.opened.isEmpty());
    QVERIFY(w.showsPreviewFile());
    // An element a script made has no source: its parent's is taken.
    ctrlClick(QStringLiteral("made"));
    QTRY_COMPARE_WITH_TIMEOUT(pane.selStart(), text.indexOf(QStringLiteral("<p id")), 10000);
}

void PreviewFollowsTest::mapParseBuildsTheCorpusTrees()
{
    const QString corpus = QStringLiteral(LARKSPIRE_CORPUS);
    if (!QDir(corpus).exists())
        QSKIP(qPrintable(QStringLiteral("no parsing corpus at ") + corpus));
    struct Case
    {
        QString name;
        QString data;
        bool scripting;
        QString expected;
    };
    QList<Case> cases;
    // Each *.dat file holds many cases, each starting with a "#data" line.
    QDirIterator files(corpus, {QStringLiteral("*.dat")});
    while (files.hasNext()) {
        const QString path = files.next();
        const QString content = readText(path);
        // Splitting on a blank line before "#data" separates the cases; the first keeps its own
        // leading "#data" line, which is cut off.
        const QStringList parts = content.split(QStringLiteral("\n\n#data\n"));
        for (int i = 0; i < parts.size(); ++i) {
            QString part = parts[i];
            if (i == 0)
                part.remove(0, QStringLiteral("#data\n").size());
            // Fragment cases are skipped; only whole-document cases are collected.
            if (part.contains(QStringLiteral("\n#document-fragment\n")))
                continue;
            // The data runs to the first line starting with "#", and the expected tree follows the
            // "#document" line; a case lacking either is skipped.
            const qsizetype dataEnd = part.indexOf(QStringLiteral("\n#"));
            const qsizetype document = part.indexOf(QStringLiteral("\n#document\n"));
            if (dataEnd < 0 || document < 0)
                continue;
            QString expected = part.mid(document + QStringLiteral("\n#document\n").size());
            // Trailing newlines are cut so the comparison with the dump ignores them.
            while (expected.endsWith(u'\n'))
                expected.chop(1);
            // Named as file:case with cases counted from 1; scripting is off only where the case
            // has a #script-off line.
            cases.append({QFileInfo(path).fileName() + QLatin1Char(':') + QString::number(i + 1),
                          part.left(dataEnd),
                          !part.contains(QStringLiteral("\n#script-off")), expected});
        }
    }
    // More than 800 cases shows the corpus was found and split.
    QVERIFY(cases.size() > 800);

    RealWindow w;
    // The map script is put into the editor's world only if that world does not have it yet.
    evaluateOwn(w.page, QStringLiteral("if (typeof larkspirePreview === 'undefined') {\n%1\n}")
                            .arg(w.webPreview->mapScript()));
    QJsonArray input;
    // All cases go into one evaluation as a JSON array of [data, scripting] pairs, giving back one
    // dump per case in the same order.
    for (const Case &c : std::as_const(cases))
        input.append(QJsonArray{c.data, c.scripting});
    const QVariantList dumps =
        evaluateOwn(w.page,
                    QStringLiteral("%1.map(function (c) { return larkspirePreview.dumpTree(c[0], "
                                   "c[1]); })")
                        .arg(QString::fromUtf8(QJsonDocument(input).toJson(QJsonDocument::Compact))))
            .toList();
    QCOMPARE(dumps.size(), cases.size());
    QStringList missed;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        if (dumps[i].toString() == cases[i].expected)
            continue;
        missed << cases[i].name;
        // The cases the parse misses are those of the standard's later changes to <select> and
        // the <search> element, which the view's own engine does not have either.
        const QString data = cases[i].data.toLower();
        // Any other kind of miss fails the test, naming the case and its data.
        QVERIFY2(data.contains(QStringLiteral("<select")) || data.contains(QStringLiteral("<search")),
                 qPrintable(cases[i].name + QStringLiteral(": ") + cases[i].data));
    }
    qInfo("the map's parse builds %lld of %lld trees; missed: %s",
          qlonglong(cases.size() - missed.size()), qlonglong(cases.size()),
          qPrintable(missed.join(u' ')));
    // Fewer than one case in 50 may be missed.
    QVERIFY(missed.size() * 50 < cases.size()); // at least 98%
}

QTEST_MAIN(PreviewFollowsTest)
#include "tst_preview_follows.moc"
