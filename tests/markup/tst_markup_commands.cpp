/*
 * Tests the markup editing commands on a pane whose text and selection are written as drawings,
 * with brackets around a selection or a bar at the caret. Each data row is parsed into text and
 * selection and loaded into a Fixture, with recording off so the load leaves no undo step. It is
 * then run through one command, using a queued answer for any input box, and drawn back for
 * comparison, once with LF and once with CR LF line ends. Every run also checks the messages shown
 * and that a change left exactly one undo step that restores the starting text. Further cases
 * chain several commands, check the Go to Line prompt, and step through Expand and Shrink
 * Selection.
 */
#include "BufferPane.h"
#include "FakeInputBoxes.h"
#include "FakeMessageBoxes.h"
#include "history/EditHistory.h"
#include "history/EditRecorder.h"
#include "markup/MarkupCommands.h"
#include "markup/MarkupTexts.h"
#include "text/Page.h"

#include <QTest>

namespace {

// Stored in the data table as an int column and turned back into a case of the switch in
// Fixture::run.
enum Command
{
    Comment,
    Indent,
    Outdent,
    TabKey,
    ShiftTabKey,
    Up,
    Down,
    Duplicate,
    GoTo,
    Wrap,
};

// A text with its selection drawn in: "[" and "]" around the selection, or "|" at the
// caret. The rows are written with LF; each runs again on a CR LF page.
struct Drawn
{
    QString text;
    qsizetype start = 0;
    qsizetype length = 0;
};

// With crlf each LF becomes CR LF before the markers are found, so positions count the CR; for
// example "a\n[b]" becomes "a\r\n[b]", giving start 3 and length 1.
Drawn parse(QString drawn, bool crlf)
{
    if (crlf)
        drawn.replace(u'\n', QStringLiteral("\r\n"));
    Drawn out;
    // The caret is looked for first, so a drawing holding a "|" has any brackets left in its text.
    const qsizetype caret = drawn.indexOf(u'|');
    if (caret >= 0) {
        out.start = caret;
        drawn.remove(caret, 1);
    } else if (const qsizetype open = drawn.indexOf(u'['); open >= 0) {
        const qsizetype close = drawn.indexOf(u']');
        out.start = open;
        // The length leaves out the opening bracket: in "[ab]" open is 0 and close is 3, so the
        // length is 3 - 0 - 1 = 2.
        out.length = close - open - 1;
        // The closing bracket is removed first, because removing the opening one would shift it
        // one place left.
        drawn.remove(close, 1);
        drawn.remove(open, 1);
    }
    out.text = drawn;
    return out;
}

// Turns text and selection back into a drawing, so the pane's state and an expected drawing
// compare as strings.
QString draw(const QString &text, qsizetype start, qsizetype length)
{
    QString out = text;
    if (length == 0)
        return out.insert(start, u'|');
    // "]" goes in first at start + length, while that index still counts the unmarked text; the
    // "[" inserted after it then moves it right by one.
    out.insert(start + length, u']');
    return out.insert(start, u'[');
}

// A pane with the window's edit history behind it, and the commands over both.
struct Fixture
{
    BufferPane pane;
    Page page;
    // Members are built in declaration order, so pane and history exist before recorder and
    // commands take them by reference.
    EditHistory history{page};
    EditRecorder recorder{pane, history};
    FakeInputBoxes inputs;
    FakeMessageBoxes messages;
    MarkupCommands commands{pane, inputs, messages};

    Fixture(const Drawn &drawn, bool crlf)
    {
        pane.setLineEnds(crlf ? LineEnds::CrLf : LineEnds::Lf);
        // Recording is off while the text loads, so the starting page is not an undo step and
        // commands() can expect zero or one step.
        recorder.setEnabled(false);
        pane.setText(drawn.text);
        recorder.setEnabled(true);
        // The selection is set with recording back on; the tests still expect an empty undo stack
        // when only the selection changes.
        pane.setSelStart(drawn.start);
        pane.setSelLength(drawn.length);
    }
    QString drawn() const { return draw(pane.text(), pane.selStart(), pane.selLength()); }

    // Runs command; false when it was a key the pane is to type as usual.
    bool run(int command)
    {
        // Tab and Shift+Tab return what tabKey reports, and every other command returns true.
        switch (command) {
        case Comment:
            commands.ToggleComment();
            break;
        case Indent:
            commands.Indent();
            break;
        case Outdent:
            commands.Outdent();
            break;
        case TabKey:
            return commands.tabKey(false);
        case ShiftTabKey:
            return commands.tabKey(true);
        case Up:
            commands.MoveLinesUp();
            break;
        case Down:
            commands.MoveLinesDown();
            break;
        case Duplicate:
            commands.DuplicateLines();
            break;
        case GoTo:
            commands.GoToLine();
            break;
        case Wrap:
            commands.WrapInTag();
            break;
        }
        return true;
    }
};

} // namespace

class MarkupCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void eachCommandIsOneUndoStepOfItsOwn();
    void goToLineAsksWithTheCaretsLine();
    void expandSelection_data();
    void expandSelection();
};

void MarkupCommandsTest::commands_data()
{
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("answer"); // for the box that asks; null cancels it
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");

    struct Row
    {
        const char *name;
        QString before;
        Command command;
        QString answer;
        QString after;
        QString message;
    };
    // A default QString is null, and commands() tests answer and message with isNull, so none is a
    // different value from an empty string.
    const QString none;
    const Row rows[] = {
        // Toggle Comment: HTML, <style> and <script> bodies.
        {"comment the caret's line", "<p>|a</p>\n<p>b</p>", Comment, none,
         "<!-- <p>|a</p> -->\n<p>b</p>", none},
        {"comment indented lines", "<ul>\n  [<li>a</li>\n  <li>b</li>]\n</ul>", Comment, none,
         "<ul>\n  [<!-- <li>a</li>\n  <li>b</li> -->]\n</ul>", none},
        {"uncomment", "  [<!-- <p>a</p> -->]", Comment, none, "  [<p>a</p>]", none},
        {"uncomment lines that are each a comment", "[<!-- a -->\n<!-- b -->]", Comment, none,
         "[a\nb]", none},
        {"a comment's end inside is refused", "|<p>a</p> <!-- note -->\n<p>", Comment, none,
         "|<p>a</p> <!-- note -->\n<p>", MarkupTexts::holdsCommentEnd(QStringLiteral("-->"))},
        {"comment an empty line", "<p>\n|\n</p>", Comment, none, "<p>\n<!-- | -->\n</p>", none},
        {"comment in style", "<style>\n|p { color: red; }\n</style>", Comment, none,
         "<style>\n/* |p { color: red; } */\n</style>", none},
        {"uncomment in style", "<style>\n/* p {} */|\n</style>", Comment, none,
         "<style>\np {}|\n</style>", none},
        {"the closing style tag is HTML", "<style>\np {}\n|</style>", Comment, none,
         "<style>\np {}\n<!-- |</style> -->", none},
        {"style after a closed script", "<script>x()</script>\n<STYLE type=\"text/css\">\n|a {}",
         Comment, none, "<script>x()</script>\n<STYLE type=\"text/css\">\n/* |a {} */", none},
        {"a style sheet's end inside is refused", "<style>\n[a {} */ b {}]\n</style>", Comment,
         none, "<style>\n[a {} */ b {}]\n</style>",
         MarkupTexts::holdsCommentEnd(QStringLiteral("*/"))},
        {"comment script lines at their common indent", "<script>\n[  a();\n\n    b();]\n</script>",
         Comment, none, "<script>\n[  // a();\n\n  //   b();]\n</script>", none},
        {"uncomment script lines", "<script>\n  // a();|\n  //b();\n</script>", Comment, none,
         "<script>\n  a();|\n  //b();\n</script>", none},
        {"a script line among comments is commented", "<script>\n[// a();\nb();]\n</script>",
         Comment, none, "<script>\n[// // a();\n// b();]\n</script>", none},
        // Indent and Outdent, by the menu and by Tab and Shift+Tab.
        {"Tab indents the lines of a selection", "[a\nb]", TabKey, none, "[\ta\n\tb]", none},
        {"Tab inside one line types", "a[b]c\nd", TabKey, none, "a[b]c\nd", none},
        {"indent leaves empty lines empty", "[a\n\nb]", Indent, none, "[\ta\n\n\tb]", none},
        {"indent the caret's line", "x\nab|c", Indent, none, "x\n\tab|c", none},
        {"a selection ending at a line's start leaves that line", "[a\n]b", Indent, none,
         "[\ta\n]b", none},
        {"Shift+Tab outdents a tab or up to four spaces", "[\ta\n      b\n  c\nd]", ShiftTabKey,
         none, "[a\n  b\nc\nd]", none},
        {"outdent with nothing to take away", "a|b", Outdent, none, "a|b", none},
        {"Shift+Tab outdents the caret's line", "  <p>|x", ShiftTabKey, none, "<p>|x", none},
        // Move Line Up and Down.
        {"move the caret's line up", "a\nb|b\nc", Up, none, "b|b\na\nc", none},
        {"move selected lines up", "a\n[b\nc]\nd", Up, none, "[b\nc]\na\nd", none},
        {"move the last line up", "a\n[b]", Up, none, "[b]\na", none},
        {"the first line goes no higher", "|a\nb", Up, none, "|a\nb", none},
        {"move a line down into the last", "[a]\nb", Down, none, "b\n[a]", none},
        {"move a whole-line selection down", "[a\n]b\nc", Down, none, "b\n[a\n]c", none},
        {"the last line goes no lower", "a\nb\n|c", Down, none, "a\nb\n|c", none},
        // Duplicate Line.
        {"duplicate the caret's line", "a|b\nc", Duplicate, none, "ab\na|b\nc", none},
        {"duplicate selected lines", "[a\nb]\nc", Duplicate, none, "a\nb\n[a\nb]\nc", none},
        {"duplicate the last line", "x\n|y", Duplicate, none, "x\ny\n|y", none},
        // Go to Line.
        {"go to a line", "a\nb\nc", GoTo, "2", "a\n|b\nc", none},
        {"go to a line and column", "|ab\ncde", GoTo, " 2:3 ", "ab\ncd|e", none},
        {"numbers past the end go to the last line's end", "|ab\ncd", GoTo, "99:99", "ab\ncd|",
         none},
        {"a huge line number goes to the last line", "|ab\ncd", GoTo, "99999999999999999999999",
         "ab\n|cd", none},
        {"zero and below go to the start", "ab\n|cd", GoTo, "0:-5", "|ab\ncd", none},
        {"a column past the line stops before its end", "ab\n|cd", GoTo, "1:10", "ab|\ncd", none},
        {"not a number", "a|b", GoTo, "x2", "a|b", MarkupTexts::notALineNumber("x2")},
        {"go to line cancelled", "a|b", GoTo, none, "a|b", none},
        // Wrap in Tag.
        {"wrap the selection", "x [hello] y", Wrap, "b", "x [<b>hello</b>] y", none},
        {"wrap the caret line's text", "  hel|lo  \nz", Wrap, "li", "  [<li>hello</li>]  \nz",
         none},
        {"wrap on an empty line", "|", Wrap, "p", "<p>|</p>", none},
        {"wrap lines", "[a\nb]", Wrap, "div", "[<div>a\nb</div>]", none},
        {"an empty tag name", "[a]", Wrap, "  ", "[a]", MarkupTexts::noTagName()},
        {"a tag name with a space", "[a]", Wrap, "my tag", "[a]",
         MarkupTexts::notATagName("my tag")},
        {"a tag name in brackets", "[a]", Wrap, "<p>", "[a]", MarkupTexts::notATagName("<p>")},
        {"wrap in tag cancelled", "[a]", Wrap, none, "[a]", none},
    };
    for (const Row &row : rows) {
        for (const bool crlf : {false, true}) {
            // Each row gives two test rows, such as "go to a line (LF)" and "go to a line (CR
            // LF)"; the drawings stay in LF and parse widens them.
            QTest::addRow("%s (%s)", row.name, crlf ? "CR LF" : "LF")
                << crlf << row.before << int(row.command) << row.answer << row.after << row.message;
        }
    }
}

void MarkupCommandsTest::commands()
{
    QFETCH(bool, crlf);
    QFETCH(QString, before);
    QFETCH(int, command);
    QFETCH(QString, answer);
    QFETCH(QString, after);
    QFETCH(QString, message);

    const Drawn start = parse(before, crlf);
    Fixture f(start, crlf);
    // Only a non-null answer is queued, so the cancelled rows leave the input box nothing to
    // return.
    if (!answer.isNull())
        f.inputs.answers << answer;
    // The result of run is not checked; the outcome is judged by the pane's drawing alone.
    f.run(command);

    // The expected drawing is parsed with the same line ends, so its positions are measured in the
    // same text as the pane's.
    const Drawn expected = parse(after, crlf);
    QCOMPARE(f.drawn(), draw(expected.text, expected.start, expected.length));
    // A refused command must show its text exactly once, and a command with nothing to report must
    // show none.
    QCOMPARE(f.messages.texts(), message.isNull() ? QStringList() : QStringList{message});
    // A change is one step of Undo, which brings the page back as it was.
    const bool changed = expected.text != start.text;
    QCOMPARE(f.history.undoStack().size(), changed ? 1 : 0);
    if (changed) {
        f.history.Undo(f.pane);
        QCOMPARE(f.pane.text(), start.text);
    }
}

// Indent tabs both li lines, Move Up lifts them above <ul>, Comment wraps them and Duplicate
// copies them, each as its own step. Two Undos then drop the copy and the comment, two more drop
// the move and the indent, and one Redo brings back only the indent.
void MarkupCommandsTest::eachCommandIsOneUndoStepOfItsOwn()
{
    Fixture f(parse("<ul>\n[<li>a</li>\n<li>b</li>]\n</ul>", true), true);
    f.commands.Indent();
    f.commands.MoveLinesUp();
    f.commands.ToggleComment();
    f.commands.DuplicateLines();
    const QString done = f.pane.text();
    QCOMPARE(done, QStringLiteral("\t<!-- <li>a</li>\r\n\t<li>b</li> -->\r\n"
                                  "\t<!-- <li>a</li>\r\n\t<li>b</li> -->\r\n<ul>\r\n</ul>"));
    QCOMPARE(f.history.undoStack().size(), 4);
    f.history.Undo(f.pane);
    f.history.Undo(f.pane);
    QCOMPARE(f.pane.text(), QStringLiteral("\t<li>a</li>\r\n\t<li>b</li>\r\n<ul>\r\n</ul>"));
    f.history.Undo(f.pane);
    f.history.Undo(f.pane);
    QCOMPARE(f.pane.text(), QStringLiteral("<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>"));
    f.history.Redo(f.pane);
    QCOMPARE(f.pane.text(), QStringLiteral("<ul>\r\n\t<li>a</li>\r\n\t<li>b</li>\r\n</ul>"));
}

void MarkupCommandsTest::goToLineAsksWithTheCaretsLine()
{
    Fixture f(parse("a\nb\nc|", false), false);
    f.commands.GoToLine();
    // The caret sits at the end of the third line, so both the prompt and the box's starting text
    // carry 3.
    QCOMPARE(f.inputs.prompts, QStringList{MarkupTexts::goToLinePrompt(3)});
    QCOMPARE(f.inputs.initials, QStringList{QStringLiteral("3")});
}

void MarkupCommandsTest::expandSelection_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys"); // E: Expand Selection, S: Shrink Selection
    QTest::addColumn<QStringList>("steps");

    // Each step is the drawing after the key at the same index; the third E is at the outermost
    // element and changes nothing, then each S goes back one remembered selection.
    QTest::newRow("element, parent, no further, and back")
        << "<ul>\n<li>a|b</li>\n</ul>"
        << "EEESS"
        << QStringList{"<ul>\n[<li>ab</li>]\n</ul>", "[<ul>\n<li>ab</li>\n</ul>]",
                       "[<ul>\n<li>ab</li>\n</ul>]", "<ul>\n[<li>ab</li>]\n</ul>",
                       "<ul>\n<li>a|b</li>\n</ul>"};
    QTest::newRow("caret inside a start tag") << "<p cl|ass=x>t</p>"
                                              << "E" << QStringList{"[<p class=x>t</p>]"};
    // The first li has no end tag, and the second li's selection runs through its line end up to
    // </ul>.
    QTest::newRow("an end tag the parse implies")
        << "<ul><li>a<li>b|\n</ul>"
        << "EE" << QStringList{"<ul><li>a[<li>b\n]</ul>", "[<ul><li>a<li>b\n</ul>]"};
    QTest::newRow("a selection inside an element selects it")
        << "<div><b>x</b> [y]</div>"
        << "E" << QStringList{"[<div><b>x</b> y</div>]"};
    // é is one UTF-16 unit and the emoji two, so <b> begins at pane position 3, and the selection
    // must count units rather than characters.
    QTest::newRow("characters beyond one UTF-16 unit before it")
        << "\u00e9\U0001F600<b>x|</b>"
        << "E" << QStringList{"\u00e9\U0001F600[<b>x</b>]"};
    // With no element around the caret, both keys leave the caret where it was.
    QTest::newRow("no element") << "plain| text"
                                << "ES" << QStringList{"plain| text", "plain| text"};
}

void MarkupCommandsTest::expandSelection()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QStringList, steps);
    // Each row runs on an LF page and again on a CR LF page.
    for (const bool crlf : {false, true}) {
        Fixture f(parse(before, crlf), crlf);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys.at(i) == u'E')
                f.commands.ExpandSelection();
            else
                f.commands.ShrinkSelection();
            const Drawn expected = parse(steps.at(i), crlf);
            QCOMPARE(f.drawn(), draw(expected.text, expected.start, expected.length));
        }
        // Expanding and shrinking change only the selection, so no undo step may be left.
        QVERIFY(f.history.undoStack().isEmpty());
    }
    // A selection changed by hand starts afresh: Shrink has no step to go back to.
    Fixture f(parse("<p><b>x|</b></p>", false), false);
    f.commands.ExpandSelection();
    // Setting the start by hand after an expand means Shrink finds no remembered step, so the pane
    // keeps the caret at position 1 instead of going back inside <b>.
    f.pane.setSelStart(1);
    f.commands.ShrinkSelection();
    QCOMPARE(f.drawn(), QStringLiteral("<|p><b>x</b></p>"));
}

QTEST_MAIN(MarkupCommandsTest)
#include "tst_markup_commands.moc"
