#include "BufferPane.h"
#include "text/HtmlLexer.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

namespace {

// One pane of either kind, with its widget kept alive for the adapter.
struct PaneUnderTest
{
    std::unique_ptr<SourceEdit> edit;
    std::unique_ptr<BufferPane> buffer;
    SourcePane *pane = nullptr;

    explicit PaneUnderTest(bool widget)
    {
        if (widget) {
            edit = std::make_unique<SourceEdit>();
            pane = new PlainTextPane(*edit); // owned by the edit
        } else {
            buffer = std::make_unique<BufferPane>();
            pane = buffer.get();
        }
    }
};

// Runs a script of operations: "T:text" setText, "S:n" setSelStart, "L:n" setSelLength,
// "R:text" setSelText; steps are separated by '|'.
void run(SourcePane &pane, const QString &script)
{
    for (const QString &step : script.split(u'|')) {
        const QString arg = step.mid(2);
        switch (step.at(0).unicode()) {
        case 'T':
            pane.setText(arg);
            break;
        case 'S':
            pane.setSelStart(arg.toLongLong());
            break;
        case 'L':
            pane.setSelLength(arg.toLongLong());
            break;
        case 'R':
            pane.setSelText(arg);
            break;
        default:
            QFAIL(qPrintable(QStringLiteral("bad step ") + step));
        }
    }
}

} // namespace

class SourcePaneTest : public QObject
{
    Q_OBJECT
private slots:
    void contract_data();
    void contract();
    void typingRaisesOneChangePerKey();
    void editingKeysOfThePaneDoNothing();
    void selectionStaysVisibleWithoutFocus();
    void literalStandInCharactersSurvive();
    void everyCharacterSurvivesEditing_data();
    void everyCharacterSurvivesEditing();
    void everyLineEndIsALineOfTheWidget();
    void cacheFollowsRandomEdits();
    void aLargeTextGoesInAPieceAtATime_data();
    void aLargeTextGoesInAPieceAtATime();
    void textFollowsRandomTyping_data();
    void textFollowsRandomTyping();
    void aLongLineIsShownInPieces();
    void linesShownAreColouredWherePageIsScrolled();
    void highlightingTellsEachTokensKind_data();
    void highlightingTellsEachTokensKind();
    void highlightingFollowsEditsThatChangeLaterLines();
    void pairsAreMarkedAtTheCaret_data();
    void pairsAreMarkedAtTheCaret();
    void lineNumberMarginWidensWithTheDigits();
    void returnKeepsTheIndentationInOneEdit();
    void aKeyInAColouredLineRepaintsThatLineAlone();
    void aKeyInAColouredLineColoursItInTheSameLayout();
    void keysAndEditsGiveWhatTheTextHolds_data();
    void keysAndEditsGiveWhatTheTextHolds();
};

void SourcePaneTest::contract_data()
{
    QTest::addColumn<bool>("widget");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("selStart");
    QTest::addColumn<qsizetype>("selLength");
    QTest::addColumn<QString>("selText");
    QTest::addColumn<int>("changes");

    struct Row
    {
        const char *name;
        QString script, text;
        qsizetype start, length;
        QString selected;
        int changes;
    };
    const Row rows[] = {
        {"text leaves caret at 0", "T:ab\r\ncd|S:3|T:xyz", "xyz", 0, 0, "", 2},
        {"CR LF counts two", "T:ab\r\ncd|S:4|L:2", "ab\r\ncd", 4, 2, "cd", 1},
        {"selection across a line end", "T:ab\r\ncd|S:1|L:4", "ab\r\ncd", 1, 4, "b\r\nc", 1},
        {"start beyond the end is the end", "T:abc|S:99", "abc", 3, 0, "", 1},
        {"negative start is 0", "T:abc|S:-4", "abc", 0, 0, "", 1},
        {"length stops at the end", "T:ab\r\ncd|S:4|L:50", "ab\r\ncd", 4, 2, "cd", 1},
        {"start empties the selection", "T:abc|S:1|L:2|S:2", "abc", 2, 0, "", 1},
        {"seltext replaces and leaves caret after", "T:Hello there|S:6|L:5|R:world", "Hello world",
         11, 0, "", 2},
        {"seltext inserts at caret", "T:ac|S:1|R:b\r\nB", "ab\r\nBc", 5, 0, "", 2},
        {"seltext deletes with empty text", "T:a\r\nb|S:1|L:2|R:", "ab", 1, 0, "", 2},
        {"lone LF survives", "T:one\ntwo\r\nthree|S:4|L:3", "one\ntwo\r\nthree", 4, 3, "two", 1},
        {"lone CR survives", "T:one\rtwo\r\n|S:3|L:1", "one\rtwo\r\n", 3, 1, "\r", 1},
        {"inserted lone LF and CR survive", "T:ab|S:1|R:\n\r", "a\n\rb", 3, 0, "", 2},
        {"CR before CR LF", "T:a\r\r\nb|S:2|L:3", "a\r\r\nb", 2, 3, "\r\nb", 1},
        {"LF CR is two lone marks", "T:a\n\rb|S:1|L:2", "a\n\rb", 1, 2, "\n\r", 1},
        {"empty text", "T:|S:0|L:5", "", 0, 0, "", 1},
        {"text ending in CR LF", "T:x\r\n|S:3", "x\r\n", 3, 0, "", 1},
        {"tabs, NUL and nbsp kept", QStringLiteral("T:a\tb\u00a0c"), QStringLiteral("a\tb\u00a0c"),
         0, 0, "", 1},
    };
    for (bool widget : {false, true}) {
        for (const Row &r : rows) {
            QTest::addRow("%s: %s", widget ? "widget" : "buffer", r.name)
                << widget << r.script << r.text << r.start << r.length << r.selected << r.changes;
        }
    }
    // The widget shows a CR LF as one break, so an offset between the two falls on the CR;
    // the buffer keeps it where it is.
    const QString text = QStringLiteral("ab\r\ncd");
    QTest::newRow("buffer: start between CR and LF")
        << false << "T:ab\r\ncd|S:3|L:50" << text << qsizetype(3) << qsizetype(3) << "\ncd" << 1;
    QTest::newRow("widget: start between CR and LF")
        << true << "T:ab\r\ncd|S:3|L:50" << text << qsizetype(2) << qsizetype(4) << "\r\ncd" << 1;
    QTest::newRow("buffer: end between CR and LF")
        << false << "T:ab\r\ncd|S:0|L:3" << text << qsizetype(0) << qsizetype(3) << "ab\r" << 1;
    QTest::newRow("widget: end between CR and LF")
        << true << "T:ab\r\ncd|S:0|L:3" << text << qsizetype(0) << qsizetype(2) << "ab" << 1;
}

void SourcePaneTest::contract()
{
    QFETCH(bool, widget);
    QFETCH(QString, script);
    PaneUnderTest p(widget);
    QSignalSpy changes(p.pane, &SourcePane::changed);
    run(*p.pane, script);
    QTEST(p.pane->text(), "text");
    QTEST(p.pane->selStart(), "selStart");
    QTEST(p.pane->selLength(), "selLength");
    QTEST(p.pane->selText(), "selText");
    QTEST(int(changes.size()), "changes");
}

void SourcePaneTest::typingRaisesOneChangePerKey()
{
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    pane.setText(QStringLiteral("<p></p>"));
    pane.setSelStart(3);
    QSignalSpy changes(&pane, &SourcePane::changed);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QCOMPARE(changes.size(), 3);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(pane.text(), QStringLiteral("<p>abc\r\n</p>"));
    QCOMPARE(pane.selStart(), 8);
    // Typing over a selection is one change.
    pane.setSelStart(0);
    pane.setSelLength(3);
    changes.clear();
    QTest::keyClick(&edit, Qt::Key_X);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(pane.text(), QStringLiteral("xabc\r\n</p>"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(pane.text(), QStringLiteral("abc\r\n</p>"));
}

void SourcePaneTest::editingKeysOfThePaneDoNothing()
{
    // The window's commands own these keys. Disabled here, their shortcuts run nothing, so
    // each key reaches the pane, which must leave it alone rather than edit by itself.
    QWidget window;
    for (const auto key : {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo}) {
        auto *command = new QAction(&window);
        command->setShortcuts(key);
        command->setEnabled(false);
        window.addAction(command);
    }
    SourceEdit edit(&window);
    PlainTextPane pane(edit);
    window.show();
    edit.setFocus();
    pane.setText(QStringLiteral("abc"));
    pane.setSelStart(0);
    pane.setSelLength(3);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (auto key : {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo})
        QTest::keySequence(&edit, QKeySequence(key));
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(pane.text(), QStringLiteral("abc"));
    QVERIFY(!edit.document()->isUndoRedoEnabled());
}

void SourcePaneTest::selectionStaysVisibleWithoutFocus()
{
    SourceEdit edit;
    const QPalette pal = edit.palette();
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::Highlight),
             pal.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::HighlightedText),
             pal.color(QPalette::Active, QPalette::HighlightedText));
}

void SourcePaneTest::literalStandInCharactersSurvive()
{
    // The characters the widget uses to show a lone LF and a lone CR can be in the text too.
    SourceEdit edit;
    PlainTextPane pane(edit);
    const QString text = QStringLiteral("a\u2028b\nc\u240Dd\re\r\n");
    pane.setText(text);
    QCOMPARE(pane.text(), text);
    pane.setSelStart(2);
    pane.setSelLength(5);
    QCOMPARE(pane.selText(), QStringLiteral("b\nc\u240Dd"));
    pane.setSelText(QStringLiteral("\u240D\r"));
    QCOMPARE(pane.text(), QStringLiteral("a\u2028\u240D\r\re\r\n"));
}

void SourcePaneTest::everyCharacterSurvivesEditing_data()
{
    QTest::addColumn<QString>("text");
    // Characters the widget turns into a line break or uses for one, each beside ordinary
    // text and line ends of both kinds.
    const struct
    {
        const char *name;
        char16_t c;
    } chars[] = {
        {"paragraph separator", 0x2029}, {"U+FDD0", 0xFDD0},  {"U+FDD1", 0xFDD1},
        {"line separator", 0x2028},      {"CR mark", 0x240D}, {"replacement character", 0xFFFD},
    };
    for (const auto &c : chars) {
        const QString ch(QChar(c.c));
        QTest::addRow("%s", c.name) << QStringLiteral("a%1b\nc\r\n%1%1\n%1").arg(ch);
    }
    QTest::newRow("all of them") << QStringLiteral("\u2029\u2028\uFDD0\r\n\uFDD1\u240D\n\r\uFFFD");
    // The same inside a line long enough to be shown in pieces, with NUL and lone CRs.
    QTest::newRow("in a long line")
        << QStringLiteral("<p>\u2029\u2028\uFDD0 \r\uFDD1\u240D\0\r\uFFFD</p>").repeated(1000) +
               QStringLiteral("\r\nend\n");
}

void SourcePaneTest::everyCharacterSurvivesEditing()
{
    QFETCH(QString, text);
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    pane.setText(text);
    QCOMPARE(pane.text(), text);
    QCOMPARE(pane.length(), text.size());
    QCOMPARE(pane.showsLongLines(), text.indexOf(u'\n') > PlainTextPane::kLongLine);
    // Keys typed beside the characters, a selection across them and a replacement that
    // puts them back: the text must follow exactly.
    pane.setSelStart(2);
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    text.insert(2, QStringLiteral("xy"));
    QCOMPARE(pane.text(), text);
    pane.setSelStart(1);
    QTest::keyClick(&edit, Qt::Key_Z);
    text.insert(1, u'z');
    QCOMPARE(pane.text(), text);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Q);
    pane.setSelStart(0);
    pane.setSelLength(pane.length());
    const QString all = pane.selText();
    QCOMPARE(all, pane.text());
    QCOMPARE(all.size(), text.size()); // one character deleted, one typed
    pane.setSelText(all);
    QCOMPARE(pane.text(), all);
    pane.setSelStart(0);
    pane.setSelText(all);
    QCOMPARE(pane.text(), all + all);
}

void SourcePaneTest::everyLineEndIsALineOfTheWidget()
{
    // Lone LFs, CR LFs and both inserted later: each is a line of the widget, so editing
    // one line never lays out the page again.
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    pane.setText(QStringLiteral("one\ntwo\r\nthree\nfour"));
    QCOMPARE(edit.document()->blockCount(), 4);
    QCOMPARE(edit.document()->findBlockByNumber(2).text(), QStringLiteral("three"));
    pane.setSelStart(2);
    pane.setSelText(QStringLiteral("x\ny\r\nz"));
    QCOMPARE(edit.document()->blockCount(), 6);
    QCOMPARE(pane.text(), QStringLiteral("onx\ny\r\nze\ntwo\r\nthree\nfour"));
    // Offsets after the new lines still count a lone LF as one character and CR LF as two.
    pane.setSelStart(pane.text().indexOf(u'f'));
    pane.setSelLength(2);
    QCOMPARE(pane.selText(), QStringLiteral("fo"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(pane.text(), QStringLiteral("onx\ny\r\nze\ntwo\r\nthreefour"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(pane.text(), QStringLiteral("onx\ny\r\nze\ntwo\r\nthree\r\nfour"));
    QCOMPARE(pane.selStart(), pane.text().indexOf(u'f'));
}

void SourcePaneTest::cacheFollowsRandomEdits()
{
    // Edits near each other and far apart, against a plain string, with reads of every kind
    // of range (before, inside, after and across the edits not yet taken in) between them.
    QRandomGenerator random(7);
    QString model = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(20);
    TextCache cache;
    cache.assign(model);
    qsizetype at = 100;
    for (int step = 0; step < 3000; ++step) {
        if (random.bounded(6) == 0)
            at = random.bounded(int(model.size()) + 1); // the caret moves elsewhere
        // Now and then a removal long enough to reach over the edits of other places.
        const qsizetype reach = random.bounded(40) == 0 ? 120 : 3;
        const qsizetype removed = std::min<qsizetype>(random.bounded(reach), model.size() - at);
        const QString added = QString(random.bounded(3), QChar(u'A' + random.bounded(26)));
        model.replace(at, removed, added);
        cache.replace(at, removed, added);
        at += added.size();
        QCOMPARE(cache.size(), model.size());
        const qsizetype from = random.bounded(int(model.size()) + 1);
        const qsizetype length = random.bounded(int(model.size() - from) + 1);
        QCOMPARE(cache.mid(from, std::min<qsizetype>(length, 30)),
                 model.mid(from, std::min<qsizetype>(length, 30)));
        if (step % 500 == 0)
            QCOMPARE(cache.whole(), model);
        if (step % 97 == 0) {
            // What a reader on another thread gets: the same text, in runs.
            QString joined;
            cache.pieces().forEachRun([&joined](QStringView run) { joined += run; });
            QCOMPARE(joined, model);
        }
    }
    QCOMPARE(cache.whole(), model);
}

void SourcePaneTest::aLargeTextGoesInAPieceAtATime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineEnds");  // CR LFs and lone LFs: one widget block each
    QTest::addColumn<bool>("longLine"); // one so long that it is shown in pieces
    QString mixed;
    int mixedEnds = 0;
    while (mixed.size() < 2'200'000) { // just over two pieces
        mixed += QStringLiteral("<p>caf\u00e9</p>\n<b>x</b>\r\na\rb\n\u2028z\r\n");
        mixedEnds += 4;
    }
    QTest::newRow("lines of every kind") << mixed << mixedEnds << false;
    QString emoji;
    for (int i = 0; i < 1'100'001; ++i)
        emoji += QStringLiteral("\U0001F600");
    QTest::newRow("one line of surrogate pairs") << emoji << 0 << true;
    // Short lines with lone LFs, and a CR LF just where the first piece would end.
    QString edge;
    while (edge.size() < 2'200'000)
        edge += QString(79, u'w') + u'\n';
    edge[(1 << 20) - 1] = u'\r';
    edge[1 << 20] = u'\n';
    QTest::newRow("a CR LF at a piece's edge") << edge << int(edge.count(u'\n')) << false;
}

void SourcePaneTest::aLargeTextGoesInAPieceAtATime()
{
    QFETCH(QString, text);
    QFETCH(int, lineEnds);
    QFETCH(bool, longLine);
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    QSignalSpy changes(&pane, &SourcePane::changed);
    pane.setText(text);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(pane.text(), text); // the text is whole at once; the widget fills behind it
    QVERIFY(pane.loading());
    QVERIFY(edit.document()->blockCount() <= lineEnds / 2 + 1 ||
            edit.document()->characterCount() < text.size() / 2);

    // Keys pressed meanwhile wait for the whole text, then act at the caret (at 0).
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QCOMPARE(pane.text(), text);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.loading(), 30000);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(pane.text(), QStringLiteral("ab") + text);
    QCOMPARE(pane.showsLongLines(), longLine);
    if (longLine) {
        // A line too long for one block is shown in pieces, none inside a surrogate pair.
        QVERIFY(edit.document()->blockCount() > lineEnds + 1);
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            QVERIFY(b.length() < 5000 && !b.text().front().isLowSurrogate());
    } else {
        QCOMPARE(edit.document()->blockCount(), lineEnds + 1);
    }
    QCOMPARE(pane.selStart(), 2);

    // Offsets map across the whole widget, lone LFs and CR LFs alike.
    const QString whole = pane.text();
    for (const qsizetype at : {qsizetype(0), whole.size() / 3, whole.size() - 7}) {
        pane.setSelStart(at);
        pane.setSelLength(7);
        QCOMPARE(pane.selText(), whole.mid(at, 7));
    }

    // A command that needs the widget while a text goes in puts the rest in at once.
    pane.setText(text);
    QVERIFY(pane.loading());
    pane.setSelStart(text.size() - 5);
    QVERIFY(!pane.loading());
    pane.setSelLength(5);
    QCOMPARE(pane.selText(), text.right(5));
    pane.setSelText(QStringLiteral("end"));
    QCOMPARE(pane.text(), text.chopped(5) + QStringLiteral("end"));
}

namespace {

// A line of a minified page: too long to be shown in one piece.
QString longLine(int tags)
{
    return QStringLiteral("  <div>") +
           QStringLiteral("<p class=\"a\">caf\u00e9 &amp; \U0001F600 more</p> ").repeated(tags) +
           QStringLiteral("</div>");
}

} // namespace

void SourcePaneTest::textFollowsRandomTyping_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short lines of every kind")
        << QStringLiteral("<p>one</p>\r\ntwo\nthree\r\n\u2029x\uFDD0\n\u2028\n");
    // (Without surrogate pairs, which a key deletes whole where the model would not.)
    QTest::newRow("long lines in pieces") << QString(longLine(300) + QStringLiteral("\r\nshort\n") +
                                                     longLine(250) + QStringLiteral("\u2029\n"))
                                                 .remove(QStringLiteral("\U0001F600"));
}

void SourcePaneTest::textFollowsRandomTyping()
{
    // Keys typed in the widget, mixed with replacements and caret moves, against a model of
    // the text that each key edits as the contract says: the pane's text must follow the
    // model, and the widget must show the model's lines.
    QFETCH(QString, text);
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    QString model = text;
    pane.setText(model);
    auto shown = [](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QChar::LineSeparator, u'\n');
        for (char16_t c : {u'\u2029', u'\uFDD0', u'\uFDD1'})
            text.replace(QChar(c), QChar::ReplacementCharacter);
        return text;
    };
    // The pieces of a long line are one line.
    auto widgetLines = [&edit] {
        QString lines;
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
            if (b != edit.document()->begin() && b.userState() != AfterSoftBreak)
                lines += u'\n';
            lines += b.text().replace(QChar::LineSeparator, u'\n');
        }
        return lines;
    };
    QRandomGenerator rng(20261213);
    const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                             Qt::Key_Down, Qt::Key_End,   Qt::Key_Home};
    for (int step = 0; step < 800; ++step) {
        const qsizetype start = pane.selStart();
        const qsizetype length = pane.selLength();
        auto replaceSelection = [&](const QString &by) { model.replace(start, length, by); };
        const int pick = rng.bounded(28);
        if (pick < 3) {
            const char c = "ab "[pick];
            QTest::keyClick(&edit, c);
            replaceSelection(QString(QChar(c)));
        } else if (pick < 5) {
            QTest::keyClick(&edit, Qt::Key_Return, pick == 4 ? Qt::ShiftModifier : Qt::NoModifier);
            // Return starts the new line with the indentation of the line it breaks;
            // Shift+Return is a bare line end.
            const qsizetype lineStart = model.lastIndexOf(u'\n', start - 1) + 1;
            qsizetype indent = lineStart;
            while (pick == 3 && indent < start && (model[indent] == u' ' || model[indent] == u'\t'))
                ++indent;
            replaceSelection(QStringLiteral("\r\n") + model.mid(lineStart, indent - lineStart));
        } else if (pick < 8) {
            QTest::keyClick(&edit, Qt::Key_Backspace);
            if (length > 0)
                replaceSelection(QString());
            else if (start > 0)
                model.remove(start - (model.mid(start - 2, 2) == u"\r\n" ? 2 : 1),
                             model.mid(start - 2, 2) == u"\r\n" ? 2 : 1);
        } else if (pick < 10) {
            QTest::keyClick(&edit, Qt::Key_Delete);
            if (length > 0)
                replaceSelection(QString());
            else if (start < model.size())
                model.remove(start, model.mid(start, 2) == u"\r\n" ? 2 : 1);
        } else if (pick < 16) {
            QTest::keyClick(&edit, moves[pick - 10]);
        } else if (pick < 18) {
            QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
        } else if (pick < 20) {
            const QString by = pick == 18 ? QStringLiteral("x\r\ny") : QStringLiteral("p\n\u2029q");
            pane.setSelText(by);
            replaceSelection(by);
        } else if (pick < 22) {
            pane.setSelStart(rng.bounded(int(model.size()) + 1));
        } else {
            // The caret at either end of a block: of a line, or of a piece of a long one.
            QTextCursor at(edit.document()->findBlockByNumber(
                int(rng.bounded(edit.document()->blockCount()))));
            if (pick >= 25)
                at.movePosition(QTextCursor::EndOfBlock);
            edit.setTextCursor(at);
        }
        QCOMPARE(pane.text(), model);
        QCOMPARE(pane.length(), model.size());
        QCOMPARE(widgetLines(), shown(model));
    }
}

void SourcePaneTest::aLongLineIsShownInPieces()
{
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    QSignalSpy said(&pane, &PlainTextPane::longLinesChanged);
    const QString text = longLine(500) + QStringLiteral("\r\nshort\r\n");
    pane.setText(text);
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.at(0).at(0).toBool(), true);
    QCOMPARE(pane.text(), text);

    // Pieces of a few thousand characters, cut at a tag's end or a space.
    const QTextDocument *doc = edit.document();
    QVERIFY(doc->blockCount() > 5);
    for (QTextBlock b = doc->begin(); b.next().userState() == AfterSoftBreak; b = b.next()) {
        QVERIFY(b.length() < 4500);
        QVERIFY(b.text().endsWith(u'>') || b.text().endsWith(u' '));
    }
    QCOMPARE(doc->lastBlock().previous().text(), QStringLiteral("short"));

    // Where the second piece starts is one place in the text: the keys go over the break.
    const QTextBlock second = doc->begin().next();
    const auto caretAt = [&edit](int position) {
        QTextCursor cursor(edit.document());
        cursor.setPosition(position);
        edit.setTextCursor(cursor);
    };
    caretAt(second.position());
    const qsizetype cut = pane.selStart();
    QCOMPARE(cut, second.position() - 1);
    caretAt(second.position() - 1);
    QCOMPARE(pane.selStart(), cut);
    QTest::keyClick(&edit, Qt::Key_Right);
    QCOMPARE(pane.selStart(), cut + 1);
    caretAt(second.position());
    QTest::keyClick(&edit, Qt::Key_Left);
    QCOMPARE(pane.selStart(), cut - 1);
    caretAt(second.position());
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(pane.selText(), text.mid(cut - 1, 1));
    for (const qsizetype at : {cut - 4, cut, text.size() - 12}) {
        pane.setSelStart(at);
        pane.setSelLength(9);
        QCOMPARE(pane.selText(), text.mid(at, 9));
    }
    caretAt(second.position());
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(pane.text(), QString(text).remove(cut - 1, 1));
    caretAt(doc->begin().next().position() - 1);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(pane.text(), QString(text).remove(cut - 1, 2));
    // Return in a piece keeps the indentation of the line, not of the piece.
    caretAt(doc->begin().next().next().position() + 1);
    const qsizetype at = pane.selStart();
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(pane.text(), QString(text).remove(cut - 1, 2).insert(at, QStringLiteral("\r\n  ")));

    // A short page says it no longer; a long line pasted in is cut as well.
    pane.setText(QStringLiteral("<p>x</p>"));
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.at(1).at(0).toBool(), false);
    QCOMPARE(doc->blockCount(), 1);
    pane.setSelStart(3);
    pane.setSelText(longLine(400));
    QVERIFY(pane.showsLongLines());
    QVERIFY(doc->blockCount() > 3);
    QCOMPARE(pane.text(), QStringLiteral("<p>") + longLine(400) + QStringLiteral("x</p>"));
    QCOMPARE(pane.selStart(), 3 + longLine(400).size());
}

void SourcePaneTest::linesShownAreColouredWherePageIsScrolled()
{
    // Lines that wrap, so the scroll bar counts many more lines than the page has.
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QString line = QStringLiteral("<p class=\"a\">text</p> ").repeated(40);
    pane.setText((line + QStringLiteral("\r\n")).repeated(300) + longLine(2000));
    for (const qsizetype at : {pane.length() / 2, pane.length()}) {
        pane.setSelStart(at);
        edit.ensureCursorVisible();
        const QTextBlock shown = edit.textCursor().block();
        QTRY_VERIFY(!shown.layout()->formats().isEmpty());
    }
}

namespace {

const QString kColouredPage =
    QStringLiteral("<!DOCTYPE html>\r\n"
                   "<p class=\"intro\" id='x'>caf&eacute; &amp; more</p>\r\n"
                   "<!-- a\r\ncomment -->\r\n"
                   "<style>\r\nbody { color: red }\r\n</style>\r\n"
                   "<script>\r\nvar s = '<p>';\r\n</script>\r\n"
                   "<a href=\"multi\r\nline\">t</a>");

} // namespace

Q_DECLARE_METATYPE(HtmlLexer::Kind)

void SourcePaneTest::highlightingTellsEachTokensKind_data()
{
    using K = HtmlLexer::Kind;
    QTest::addColumn<QString>("at"); // the kind at the first character of its first occurrence
    QTest::addColumn<K>("kind");
    QTest::newRow("the doctype") << "DOCTYPE" << K::Doctype;
    QTest::newRow("a tag") << "<p class" << K::Tag;
    QTest::newRow("an attribute") << "class" << K::Attribute;
    QTest::newRow("a double-quoted value") << "\"intro\"" << K::Value;
    QTest::newRow("a single-quoted value") << "'x'" << K::Value;
    QTest::newRow("an entity") << "&eacute;" << K::Entity;
    QTest::newRow("text") << "caf" << K::Text;
    QTest::newRow("a closing tag") << "</p>" << K::Tag;
    QTest::newRow("a comment's second line") << "comment -->" << K::Comment;
    QTest::newRow("CSS in <style>") << "color" << K::Css;
    QTest::newRow("script in <script>") << "var s" << K::Script;
    QTest::newRow("markup in a script's string is script") << "<p>';" << K::Script;
    QTest::newRow("the tag that ends the script") << "</script>" << K::Tag;
    QTest::newRow("a value that goes on to the next line") << "line\"" << K::Value;
    QTest::newRow("text after it") << "t</a>" << K::Text;
}

void SourcePaneTest::highlightingTellsEachTokensKind()
{
    QFETCH(QString, at);
    QFETCH(HtmlLexer::Kind, kind);
    SourceEdit edit;
    PlainTextPane pane(edit);
    pane.setText(kColouredPage);
    const qsizetype offset = kColouredPage.indexOf(at);
    QVERIFY(offset >= 0);
    QCOMPARE(pane.kindAt(offset), kind);
}

void SourcePaneTest::highlightingFollowsEditsThatChangeLaterLines()
{
    using K = HtmlLexer::Kind;
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    pane.setText(kColouredPage);
    const auto kindOf = [&pane](const QString &at) { return pane.kindAt(pane.text().indexOf(at)); };
    QCOMPARE(kindOf(QStringLiteral("class")), K::Attribute);
    QCOMPARE(kindOf(QStringLiteral("color")), K::Css);
    // An opened comment runs on to the first "-->", lines further down.
    pane.setSelStart(0);
    pane.setSelText(QStringLiteral("<!--"));
    QCOMPARE(kindOf(QStringLiteral("class")), K::Comment);
    QCOMPARE(kindOf(QStringLiteral("comment -->")), K::Comment);
    QCOMPARE(kindOf(QStringLiteral("color")), K::Css);
    pane.setSelStart(0);
    pane.setSelLength(4);
    pane.setSelText(QString());
    QCOMPARE(kindOf(QStringLiteral("class")), K::Attribute);
    QCOMPARE(pane.text(), kColouredPage); // colouring changes no text
}

void SourcePaneTest::pairsAreMarkedAtTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caretBefore"); // the caret goes before its first occurrence
    QTest::addColumn<QStringList>("marked");
    const QString page = QStringLiteral("<div id=\"a\">\r\n  <div>(x[1])</div>\r\n</div>");
    QTest::newRow("an opening tag's name and its closing tag")
        << page << "iv id" << QStringList{"<div", "</div"};
    QTest::newRow("a closing tag's name and its opening tag, past a nested pair")
        << page << "div>\r\n</div>" << QStringList{"</div", "<div"};
    QTest::newRow("a bracket and its partner") << page << "(x" << QStringList{"(", ")"};
    QTest::newRow("a quote and its partner") << page << "\"a\"" << QStringList{"\"", "\""};
    QTest::newRow("just after a bracket") << page << "1]" << QStringList{"[", "]"};
    QTest::newRow("nothing in an attribute") << page << "d=" << QStringList{};
}

void SourcePaneTest::pairsAreMarkedAtTheCaret()
{
    QFETCH(QString, text);
    QFETCH(QString, caretBefore);
    QFETCH(QStringList, marked);
    SourceEdit edit;
    PlainTextPane pane(edit);
    pane.setText(text);
    pane.setSelStart(text.indexOf(caretBefore));
    QStringList shown;
    QList<int> where;
    for (const QTextEdit::ExtraSelection &mark : edit.extraSelections()) {
        if (mark.format.boolProperty(QTextFormat::FullWidthSelection))
            continue; // the caret's line
        shown << mark.cursor.selectedText();
        where << mark.cursor.selectionStart();
    }
    QCOMPARE(shown, marked);
    // Each is a different place of the page.
    if (where.size() == 2)
        QVERIFY(where[0] != where[1]);
}

void SourcePaneTest::lineNumberMarginWidensWithTheDigits()
{
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.resize(400, 300);
    edit.show();
    pane.setText(QStringLiteral("one line"));
    const int narrow = edit.viewport()->geometry().left();
    QVERIFY(narrow > 0);
    pane.setText(QStringLiteral("line\r\n").repeated(12345));
    QVERIFY(edit.viewport()->geometry().left() > narrow);
}

void SourcePaneTest::returnKeepsTheIndentationInOneEdit()
{
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    pane.setText(QStringLiteral("<ul>\r\n  \t<li>one</li>\r\n</ul>"));
    pane.setSelStart(pane.text().indexOf(QStringLiteral("\r\n</ul>")));
    QSignalSpy changed(&pane, &SourcePane::changed);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(pane.text(), QStringLiteral("<ul>\r\n  \t<li>one</li>\r\n  \t\r\n</ul>"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(pane.selStart(), pane.text().indexOf(QStringLiteral("\r\n</ul>")));
}

void SourcePaneTest::aKeyInAColouredLineRepaintsThatLineAlone()
{
    // A key changes its line's colours (every token after it moves); the pane must not
    // repaint the whole page for it.
    struct PaintedHeight : QObject
    {
        int height = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                height += static_cast<QPaintEvent *>(e)->region().boundingRect().height();
            return false;
        }
    } painted;
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.resize(600, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    pane.setText(
        QStringLiteral("<p class=\"row\">Line of the page, with <b>some</b> markup.</p>\r\n")
            .repeated(200));
    pane.setSelStart(pane.text().indexOf(QStringLiteral("Line"), 3000));
    QCoreApplication::processEvents();
    // Tags follow the caret on its line.
    QCOMPARE(pane.kindAt(pane.text().indexOf(QStringLiteral("<b>"), pane.selStart())),
             HtmlLexer::Kind::Tag);
    edit.viewport()->installEventFilter(&painted);
    constexpr int keys = 20;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(&edit, Qt::Key_A);
        QCoreApplication::processEvents();
    }
    QVERIFY2(painted.height < keys * edit.viewport()->height() / 4,
             qPrintable(QString::number(painted.height)));
}

void SourcePaneTest::aKeyInAColouredLineColoursItInTheSameLayout()
{
    // The line's colours move with the key at once: coloured a moment later, the line would be
    // laid out and painted a second time at each key.
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.resize(600, 400);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    pane.setText(QStringLiteral("<p>\r\nab <b>x</b>\r\n</p>"));
    QTRY_VERIFY(!edit.document()->findBlockByNumber(1).layout()->formats().isEmpty());
    pane.setSelStart(5); // "a|b"
    const auto tagStarts = [&] {
        QList<int> starts;
        for (const QTextLayout::FormatRange &range :
             edit.document()->findBlockByNumber(1).layout()->formats())
            starts.append(range.start);
        return starts;
    };
    QCOMPARE(tagStarts(), (QList<int>{3, 5, 7, 10}));
    QTest::keyClick(&edit, Qt::Key_Z);
    QCOMPARE(tagStarts(), (QList<int>{4, 6, 8, 11}));
}

void SourcePaneTest::keysAndEditsGiveWhatTheTextHolds_data()
{
    // Steps as run() takes them, and "E:lf" for an LF page, "K:<key>" for a key
    // (Return, Shift+Return, Backspace, Delete) and "Y:<text>" for text typed. shown is the
    // widget's own text, its line breaks as '|': what the user sees.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    QTest::newRow("Return on an LF page") << "E:lf|T:a\nb\n|S:1|K:Return"
                                          << "a\n\nb\n"
                                          << "a||b|";
    QTest::newRow("Return keeps the indentation on an LF page") << "E:lf|T:  a\n|S:3|K:Return"
                                                                << "  a\n  \n"
                                                                << "  a|  |";
    QTest::newRow("Shift+Return is a bare line end") << "E:lf|T:  a\n|S:3|K:Shift+Return"
                                                     << "  a\n\n"
                                                     << "  a||";
    QTest::newRow("Shift+Return on an LF page") << "E:lf|T:ab\n|S:1|K:Shift+Return"
                                                << "a\nb\n"
                                                << "a|b|";
    QTest::newRow("Shift+Return on a CR LF page") << "T:ab\r\n|S:1|K:Shift+Return"
                                                  << "a\r\nb\r\n"
                                                  << "a|b|";
    QTest::newRow("Shift+Return right after a line separator")
        << QStringLiteral("T:a\u2028b|S:2|K:Shift+Return") << QStringLiteral("a\u2028\r\nb")
        << QStringLiteral("a\u2028|b");
    QTest::newRow("Shift+Return after a page that began with a line separator")
        << QStringLiteral("T:\u2028x|T:ab|S:2|R:\u2029|S:1|K:Shift+Return")
        << QStringLiteral("a\r\nb\u2029") << QStringLiteral("a|b\ufffd");
    QTest::newRow("a character typed right after a marked one")
        << QStringLiteral("T:a\u2029b|S:2|Y:\ufffd") << QStringLiteral("a\u2029\ufffdb")
        << QStringLiteral("a\ufffd\ufffdb");
    // The low half first, then the high one before it: the widget holds them apart.
    QTest::newRow("Backspace on a pair pasted in halves")
        << "T:ab|S:1|R:" + low + "|S:1|R:" + high + "|S:3|K:Backspace"
        << "ab"
        << "ab";
    QTest::newRow("Delete on a pair pasted in halves")
        << "T:ab|S:1|R:" + low + "|S:1|R:" + high + "|S:1|K:Delete"
        << "ab"
        << "ab";
    QTest::newRow("Backspace on a whole pair") << "T:a" + high + low + "b|S:3|K:Backspace"
                                               << "ab"
                                               << "ab";
    QTest::newRow("lone CR pasted before a lone LF") << "T:a\nb|S:1|R:\r"
                                                     << "a\r\nb"
                                                     << "a|b";
    QTest::newRow("lone LF pasted after a lone CR") << "T:a\rb|S:2|R:\n"
                                                    << "a\r\nb"
                                                    << "a|b";
    QTest::newRow("the CR LF joined by a paste goes whole with Backspace")
        << "T:a\nb|S:1|R:\r|S:3|K:Backspace"
        << "ab"
        << "ab";
    QTest::newRow("Delete between a lone CR and a lone LF") << "T:a\rx\nb|S:2|K:Delete"
                                                            << "a\r\nb"
                                                            << "a|b";
    QTest::newRow("Return on an LF page right after a lone CR") << "E:lf|T:a\rb|S:2|K:Return"
                                                                << "a\r\nb"
                                                                << "a|b";
}

void SourcePaneTest::keysAndEditsGiveWhatTheTextHolds()
{
    QFETCH(QString, script);
    SourceEdit edit;
    PlainTextPane pane(edit);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    for (const QString &step : script.split(u'|')) {
        const QString arg = step.mid(2);
        if (step.startsWith(u"E:")) {
            pane.setLineEnds(arg == u"lf" ? LineEnds::Lf : LineEnds::CrLf);
        } else if (step.startsWith(u"K:")) {
            const bool shift = arg.startsWith(u"Shift+");
            const QString key = shift ? arg.mid(6) : arg;
            const Qt::Key code = key == u"Return"      ? Qt::Key_Return
                                 : key == u"Backspace" ? Qt::Key_Backspace
                                                       : Qt::Key_Delete;
            QTest::keyClick(&edit, code, shift ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (step.startsWith(u"Y:")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, arg);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, arg);
            QApplication::sendEvent(&edit, &press);
            QApplication::sendEvent(&edit, &release);
        } else {
            run(pane, step);
        }
    }
    QTEST(pane.text(), "text");
    QString shown = edit.document()->toRawText();
    shown.replace(QChar::ParagraphSeparator, u'|');
    QTEST(shown, "shown");
    // The widget's lines and the pane's offsets agree: the text read back through a
    // selection of the whole is the text.
    pane.setSelStart(0);
    pane.setSelLength(pane.length());
    QCOMPARE(pane.selText(), pane.text());
    QCOMPARE(pane.length(), pane.text().size());
}

QTEST_MAIN(SourcePaneTest)
#include "tst_source_pane.moc"
