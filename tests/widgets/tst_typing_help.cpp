// The help while markup is typed, as a user meets it in the window's source pane: end tags
// after ">" and "</", the list of names under the caret and its keys, one Undo for a key and
// what it added, and the Special menu's setting that turns it all off.
#include "EditingWindow.h"
#include "FakeSettings.h"
#include "WindowParts.h"
#include "history/EditHistory.h"
#include "widgets/TypingHelper.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A text with the caret drawn in as "|".
QString drawn(const PlainTextPane &pane)
{
    // Inserts "|" at the selection start so one string carries both text and caret; for example,
    // text "<b></b>" with the caret at 3 gives "<b>|</b>".
    return pane.text().insert(pane.selStart(), u'|');
}

// Sets up a pane from a string written the way drawn() prints one, with "|" marking where the
// caret goes.
void start(PlainTextPane &pane, QString drawnText)
{
    // The first "|" is the caret's index once it is removed; for example, "text|" gives the text
    // "text" with the caret at 4. Each string passed here holds a "|".
    const qsizetype caret = drawnText.indexOf(u'|');
    drawnText.remove(caret, 1);
    pane.setText(drawnText);
    // The caret is set after the text so that its index counts into the new text.
    pane.setSelStart(caret);
}

// Returns the entries of the name list in order, or nothing while the list is hidden, so a closed
// list compares equal to an empty QStringList.
QStringList shown(const QListWidget &list)
{
    QStringList out;
    if (!list.isVisible())
        return out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

TypingHelper &helper(const frmMain &window)
{
    // Takes the window's TypingHelper child and dereferences it unchecked, so the window must have
    // one.
    return *window.findChild<TypingHelper *>();
}

} // namespace

// QTest runs each private slot as a test; endTags runs once for each row that endTags_data adds.
class TypingHelpTest : public QObject
{
    Q_OBJECT
private slots:
    void endTags_data();
    void endTags();
    void anEndTagIsOneUndoWithItsKey();
    void listKeys();
    void pathsAndReferences();
    void settingTurnsItOff();
};

// Each row holds the starting text with its caret mark, the keys typed, and the expected text with
// its caret mark.
void TypingHelpTest::endTags_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    // Typing ">" after a start tag puts the end tag after the caret, leaving the caret between the
    // two tags.
    QTest::newRow("a start tag") << "|"
                                 << "<section>"
                                 << "<section>|</section>";
    QTest::newRow("attributes, the case kept") << "|"
                                               << "<DIV id=\"a\" hidden>"
                                               << "<DIV id=\"a\" hidden>|</DIV>";
    QTest::newRow("a start tag over lines") << "<p\n  class=\"a\"|"
                                            << ">"
                                            << "<p\n  class=\"a\">|</p>";
    QTest::newRow("a void element") << "|"
                                    << "<br>"
                                    << "<br>|";
    QTest::newRow("input, void in any case") << "|"
                                             << "<INPUT type=text>"
                                             << "<INPUT type=text>|";
    QTest::newRow("self-closed") << "|"
                                 << "<x/>"
                                 << "<x/>|";
    // No end tag is added when a matching one already follows the caret.
    QTest::newRow("the end tag follows already") << "|\n</li>"
                                                 << "<li>"
                                                 << "<li>|\n</li>";
    // Inside an attribute value, a comment, a script or a style, ">" adds nothing, even after text
    // that looks like a tag.
    QTest::newRow("inside an attribute value") << "<a title=\"|\">"
                                               << "<b>"
                                               << "<a title=\"<b>|\">";
    QTest::newRow("inside a comment") << "<!-- | -->"
                                      << "<b>"
                                      << "<!-- <b>| -->";
    QTest::newRow("inside a script") << "<script>|</script>"
                                     << "if (a<b>"
                                     << "<script>if (a<b>|</script>";
    QTest::newRow("inside a style") << "<style>|</style>"
                                    << "a>b"
                                    << "<style>a>b|</style>";
    QTest::newRow("an end tag's >") << "<b>x</i|"
                                    << ">"
                                    << "<b>x</i>|";
    // "</" is completed with the name of the innermost element still open. Here p is open inside
    // div, so "</p>" is added before the existing "</div>".
    QTest::newRow("</ closes the innermost open element") << "<div><p>text|</div>"
                                                          << "</"
                                                          << "<div><p>text</p>|</div>";
    // The second li implies the end of the first, so only the second li and ul are open, and li is
    // closed.
    QTest::newRow("</ after an end tag the parse implies") << "<ul><li>a<li>b|"
                                                           << "</"
                                                           << "<ul><li>a<li>b</li>|";
    // td is already closed, so the innermost open element is tr.
    QTest::newRow("</ in a table row") << "<table><tr><td>x</td>|"
                                       << "</"
                                       << "<table><tr><td>x</td></tr>|";
    // br is void and never counts as open, so p is closed.
    QTest::newRow("</ after a void element") << "<p>a<br>|"
                                             << "</"
                                             << "<p>a<br></p>|";
    QTest::newRow("</ closes a script") << "<script>x = 1;|"
                                        << "</"
                                        << "<script>x = 1;</script>|";
    // The 9000 copies of a 9-character line make 81,000 characters of closed elements, so the open
    // div lies that far before the caret.
    const QString closedLines = QStringLiteral("<p>x</p>\n").repeated(9000); // 81 KB
    QTest::newRow("</ for an element opened far above") << "<div>\n" + closedLines + "|"
                                                        << "</"
                                                        << "<div>\n" + closedLines + "</div>|";
    // Typing ">" already added "</p>"; the later "</" finds that end tag after the caret and is
    // left as typed.
    QTest::newRow("</ before the end tag the > put there") << "|"
                                                           << "<p>more</"
                                                           << "<p>more</|</p>";
    // With no open element, or inside a comment, "</" stays as typed.
    QTest::newRow("</ with nothing open") << "text|"
                                          << "</"
                                          << "text</|";
    QTest::newRow("</ in a comment") << "<p><!-- |"
                                     << "</"
                                     << "<p><!-- </|";
}

void TypingHelpTest::endTags()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    // A fresh window for each row keeps one row's text, history and list from affecting the next.
    EditingWindow w;
    PlainTextPane &pane = parts(w.main).txtWrite();
    start(pane, before);
    // keyClicks sends each character as its own key press, so the help reacts to every key as it
    // would for a user.
    QTest::keyClicks(&w.edit(), typed);
    QCOMPARE(drawn(pane), after);
    // The help must not take keyboard focus away from the source edit.
    QVERIFY(w.edit().hasFocus());
}

// Checks that Ctrl+Z removes a key together with anything the help added for it, and that plain
// typing is undone separately.
void TypingHelpTest::anEndTagIsOneUndoWithItsKey()
{
    EditingWindow w;
    PlainTextPane &pane = parts(w.main).txtWrite();
    SourceEdit &edit = w.edit();
    const auto undo = [&] { QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier); };
    QTest::keyClicks(&edit, QStringLiteral("<b>x"));
    QCOMPARE(drawn(pane), QStringLiteral("<b>x|</b>"));
    // The first undo removes only "x"; the second removes ">" and the "</b>" it brought in one
    // step; the third removes "<b".
    undo();
    QCOMPARE(drawn(pane), QStringLiteral("<b>|</b>"));
    undo();
    QCOMPARE(pane.text(), QStringLiteral("<b"));
    undo();
    QCOMPARE(pane.text(), QString());

    // Clearing the history after setting the text means only the keys typed next are recorded. The
    // caret at 4 is the end of "<i>y".
    pane.setText(QStringLiteral("<i>y"));
    parts(w.main).history().ClearHistory();
    pane.setSelStart(4);
    QTest::keyClicks(&edit, QStringLiteral("</"));
    QCOMPARE(drawn(pane), QStringLiteral("<i>y</i>|"));
    undo();
    // Undo takes away "/" together with the "i>" that completed it and keeps "<", which is its own
    // step, so one step is left.
    QCOMPARE(drawn(pane), QStringLiteral("<i>y<|"));
    QVERIFY(parts(w.main).history().undoStack().size() == 1);
}

// Checks which keys the name list acts on and which it lets through to the text.
void TypingHelpTest::listKeys()
{
    EditingWindow w;
    PlainTextPane &pane = parts(w.main).txtWrite();
    const QListWidget &list = helper(w.main).list();
    SourceEdit &edit = w.edit();

    QTest::keyClicks(&edit, QStringLiteral("<secti"));
    QCOMPARE(shown(list), QStringList{QStringLiteral("section")});
    // Return puts in the rest of the chosen name without ">", closes the list and leaves focus in
    // the edit.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(drawn(pane), QStringLiteral("<section|"));
    QVERIFY(!list.isVisible());
    QVERIFY(edit.hasFocus());

    // Before any of a name is typed or an entry chosen, Return and Tab keep their own use.
    pane.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("<p "));
    QVERIFY(shown(list).contains(QStringLiteral("class")));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(drawn(pane), QStringLiteral("<p \r\n|"));
    QTest::keyClicks(&edit, QStringLiteral(" "));
    // value(1) returns an empty string when there are fewer than two entries, so the check proves
    // a second entry exists before Down and Return pick it.
    const QString second = shown(list).value(1);
    QVERIFY(!second.isEmpty());
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Return);
    // A chosen attribute comes with =\"\", and the caret is left between the quotes.
    QCOMPARE(drawn(pane), QStringLiteral("<p \r\n ") + second + QStringLiteral("=\"|\""));

    // Attributes of the element and the global ones; the quotes come with the name.
    QTest::keyClicks(&edit, QStringLiteral(" hr"));
    // p has no attribute that starts with "hr", so the list is hidden and shown() is empty.
    QCOMPARE(shown(list), QStringList{});
    pane.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("<a hr"));
    QCOMPARE(shown(list), (QStringList{QStringLiteral("href"), QStringLiteral("hreflang")}));
    QTest::keyClick(&edit, Qt::Key_Down);
    // Tab puts in the selected entry just as Return does.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(drawn(pane), QStringLiteral("<a hreflang=\"|\""));

    // A fixed set of values, narrowed as typed; Up wraps to the last.
    pane.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("<form method=\""));
    QCOMPARE(shown(list), (QStringList{QStringLiteral("dialog"), QStringLiteral("get"),
                                       QStringLiteral("post")}));
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Return);
    // A chosen value is put in without the closing quote.
    QCOMPARE(drawn(pane), QStringLiteral("<form method=\"post|"));

    // A key that matches nothing closes the list and is typed; so is a key the list has no
    // use for.
    pane.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("<ta"));
    QVERIFY(shown(list).contains(QStringLiteral("table")));
    QTest::keyClicks(&edit, QStringLiteral("q"));
    QVERIFY(!list.isVisible());
    QCOMPARE(drawn(pane), QStringLiteral("<taq|"));
    // Backspace leaves the list closed even though "<ta" matches names again; the next letter
    // typed reopens it.
    QTest::keyClick(&edit, Qt::Key_Backspace); // deleting opens nothing
    QVERIFY(!list.isVisible());
    QTest::keyClicks(&edit, QStringLiteral("b"));
    QCOMPARE(shown(list), QStringList{QStringLiteral("table")});
    // Moving the caret inside the name lists what is before it.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QCOMPARE(drawn(pane), QStringLiteral("<t|ab"));
    QVERIFY(shown(list).contains(QStringLiteral("time")));

    // Escape closes it until the caret leaves the name; Return then types a line break.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Escape);
    QVERIFY(!list.isVisible());
    QTest::keyClicks(&edit, QStringLiteral("l"));
    QVERIFY(!list.isVisible());
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(drawn(pane), QStringLiteral("<tabl\r\n|"));
    QVERIFY(edit.hasFocus());
}

// Checks file names listed inside a src value and character references listed after "&".
void TypingHelpTest::pathsAndReferences()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("img")));
    // Opening each file for writing and then closing it creates it empty.
    for (const char *name : {"img/logo.png", "img/photo.jpg", "about.html", "page.html"}) {
        QFile f(QDir(dir.path()).filePath(QLatin1StringView(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    EditingWindow w;
    // The path is given before Open, so Open loads page.html from the temporary folder and names
    // are listed relative to that folder.
    w.dialogs.paths = {QDir(dir.path()).filePath(QStringLiteral("page.html"))};
    parts(w.main).document().Open();
    PlainTextPane &pane = parts(w.main).txtWrite();
    // Focus goes back to the source pane after Open, so the typed keys reach it.
    pane.setFocus();
    const QListWidget &list = helper(w.main).list();
    SourceEdit &edit = w.edit();

    QTest::keyClicks(&edit, QStringLiteral("<img src=\""));
    // The folder comes first, with a trailing "/", and the files follow. Choosing the folder with
    // Return lists what is inside it.
    QCOMPARE(shown(list), (QStringList{QStringLiteral("img/"), QStringLiteral("about.html"),
                                       QStringLiteral("page.html")}));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(shown(list), (QStringList{QStringLiteral("logo.png"), QStringLiteral("photo.jpg")}));
    QTest::keyClicks(&edit, QStringLiteral("p"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(drawn(pane), QStringLiteral("<img src=\"img/photo.jpg|"));

    // A reference is listed with its character and put in whole; its name's case counts.
    pane.setText(QString());
    QTest::keyClicks(&edit, QStringLiteral("a &copy"));
    // Each entry is the reference's name, two spaces, then its character. "copy" also matches
    // "copysr". Tab adds the ";".
    QCOMPARE(shown(list),
             (QStringList{QStringLiteral("copy  \u00a9"), QStringLiteral("copysr  \u2117")}));
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(drawn(pane), QStringLiteral("a &copy;|"));
    QTest::keyClicks(&edit, QStringLiteral(" &Aacu"));
    QCOMPARE(shown(list), QStringList{QStringLiteral("Aacute  \u00c1")});
}

// Turning the Special menu's setting off stores "0" and stops both end tags and the list. A new
// window reads the stored value back at start.
void TypingHelpTest::settingTurnsItOff()
{
    EditingWindow w;
    PlainTextPane &pane = parts(w.main).txtWrite();
    QAction &setting = *parts(w.main).actions().typingHelp;
    QVERIFY(setting.isChecked());
    // The setting starts checked, so triggering it once turns it off.
    setting.trigger();
    QCOMPARE(w.settings.values.value(QStringLiteral("Larkspire/Settings/TypingHelp")),
             QStringLiteral("0"));
    QTest::keyClicks(&w.edit(), QStringLiteral("<p>a</"));
    QCOMPARE(drawn(pane), QStringLiteral("<p>a</|"));
    QVERIFY(!helper(w.main).list().isVisible());

    // A window started with the setting stored off starts with it off.
    TestPlatform fakes;
    // The new window shares the first window's stored values but has its own folder, so only the
    // setting carries over.
    fakes.settings.values = w.settings.values;
    QTemporaryDir dir;
    const frmMain again(fakes.platform, dir.path() + QStringLiteral("/larkspire"));
    QVERIFY(!parts(again).actions().typingHelp->isChecked());
    QVERIFY(!helper(again).enabled());
}

QTEST_MAIN(TypingHelpTest)
#include "tst_typing_help.moc"
