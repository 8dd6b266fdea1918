/*
 * Tests the search core without any window: TextSearch's static matching and lower-casing,
 * SearchEngine's Find steps, and ReplaceEngine's Replace and Find Next over a BufferPane.
 * findSequence acts as the dialog would: InitFromOwner takes the pane's state, the box and option
 * handlers set the search, and each findAction moves the pane's selection. Consecutive calls
 * therefore show where each search starts and when it wraps. Each *_data function feeds rows to
 * the test of the same name; row names mark the expected match in brackets and the start position
 * with a bar.
 */
#include "search/ReplaceEngine.h"
#include "search/SearchEngine.h"
#include "search/TextSearch.h"
#include "BufferPane.h"

#include <QTest>

namespace {

// Opens the dialog over the pane (an activation), types the search text, sets the
// options, then presses Find `finds` times. Returns the positions selected, "-1" for
// "Not found!".
QString findSequence(SearchEngine &engine, BufferPane &pane, const QString &searchText,
                     bool wholeWord, bool matchCase, int finds)
{
    // Runs first so the engine holds the pane's text and caret before the search is set.
    engine.InitFromOwner(pane);
    engine.searchBoxChanged(searchText);
    engine.wholeWordClicked(wholeWord);
    // Called only when match case is wanted, leaving the engine's default otherwise.
    if (matchCase)
        engine.matchCaseClicked(true, pane);
    QStringList out;
    for (int i = 0; i < finds; ++i) {
        // Each press records the new selection start, so "4,0,4" means found at 4, then at 0 after
        // a wrap, then at 4.
        if (engine.findAction(pane) == SearchEngine::Outcome::Found)
            out << QString::number(pane.selStart());
        else
            out << QStringLiteral("-1");
    }
    return out.join(u',');
}

} // namespace

class SearchEngineTest : public QObject
{
    Q_OBJECT
private slots:
    void findText_data();
    void findText();
    void find_data();
    void find();
    void emptySearchTextMovesTheCaretOn();
    void wordCharactersAreExactlyThe74Codes();
    void lowerEachFoldsEveryCodePoint();
    void lowerEachLeavesLoneSurrogates();
    void initFromOwnerTakesTheSelection();
    void replace_data();
    void replace();
    void noShow();
};

void SearchEngineTest::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<qsizetype>("found"); // 0-based, -1 for none

    QTest::newRow("[Cat] cat") << "Cat cat"
                               << "cat" << qsizetype(0) << false << false << qsizetype(0);
    QTest::newRow("Cat [cat], match case")
        << "Cat cat"
        << "cat" << qsizetype(0) << false << true << qsizetype(4);
    QTest::newRow("a [Cat] for CAT") << "a Cat"
                                     << "CAT" << qsizetype(0) << false << false << qsizetype(2);
    QTest::newRow("a cat for CAT, match case: none")
        << "a cat"
        << "CAT" << qsizetype(0) << false << true << qsizetype(-1);
    // from is the first position tried: from 1 passes over the match at 0.
    QTest::newRow("c|at [cat]: from 1") << "cat cat"
                                        << "cat" << qsizetype(1) << false << false << qsizetype(4);
    // findText itself never wraps; wrapping is done by the engine.
    QTest::newRow("c|at dog: no wrap below from")
        << "cat dog"
        << "cat" << qsizetype(1) << false << false << qsizetype(-1);
    // A from equal to the text length is taken as the top, giving 0.
    QTest::newRow("[cat] cat|: from at the end starts at the top")
        << "cat cat"
        << "cat" << qsizetype(7) << false << false << qsizetype(0);
    QTest::newRow("negative from finds nothing")
        << "cat"
        << "cat" << qsizetype(-1) << false << false << qsizetype(-1);
    // An empty search text matches at from itself.
    QTest::newRow("a|[]bc: empty what at from")
        << "abc"
        << "" << qsizetype(1) << false << false << qsizetype(1);
    // An empty text holds no match, not even an empty one at 0.
    QTest::newRow("empty text holds nothing")
        << ""
        << "" << qsizetype(0) << false << false << qsizetype(-1);
    QTest::newRow("[foo] bar: whole word at the start")
        << "foo bar"
        << "foo" << qsizetype(0) << true << false << qsizetype(0);
    QTest::newRow("f|oo bar [foo]: whole word at the end")
        << "foo bar foo"
        << "foo" << qsizetype(1) << true << false << qsizetype(8);
    QTest::newRow("foo_bar [foo]: underscore joins")
        << "foo_bar foo"
        << "foo" << qsizetype(0) << true << false << qsizetype(8);
    // With whole word, the candidates at 0 and 1 are rejected as each touches another a; each
    // rejection resumes one position later, reaching 3.
    QTest::newRow("aa [a]: rejected candidates passed by one")
        << "aa a"
        << "a" << qsizetype(0) << true << false << qsizetype(3);
    // Digits are word characters, so foo inside foo9 is no whole word.
    QTest::newRow("foo9: no whole word") << "foo9"
                                         << "foo" << qsizetype(0) << true << false << qsizetype(-1);
}

void SearchEngineTest::findText()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(qsizetype, from);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(qsizetype, found);
    // nullopt means no match and is compared as -1.
    const std::optional<qsizetype> result =
        TextSearch::findText(text, what, from, SearchOptions{wholeWord, matchCase});
    QCOMPARE(result.value_or(-1), found);
}

void SearchEngineTest::find_data()
{
    QTest::addColumn<QString>("doc");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("positions");

    // Each Find starts one past the current selection start: from caret 0 the search begins at 1
    // and finds 4, then from 5 wraps to 0.
    QTest::newRow("[Cat] [cat]: from 1, then wraps")
        << "Cat cat" << 0 << "cat" << false << false << "4,0,4";
    QTest::newRow("Cat [cat], match case: 4 again after a wrap")
        << "Cat cat" << 0 << "cat" << false << true << "4,4,4";
    // Starting one past the last match lets overlapping matches through: 1, 2, then from 3 a
    // single a is left, so it wraps to 0.
    QTest::newRow("a[a]a a, overlapping") << "aaaa" << 0 << "aa" << false << false << "1,2,0,1,2";
    QTest::newRow("foo_bar [foo]: underscore is a word char")
        << "foo_bar foo" << 0 << "foo" << true << false << "8,8";
    QTest::newRow("x.[foo],") << "x.foo," << 0 << "foo" << true << false << "2,2";
    QTest::newRow("foo9: not a whole word") << "foo9" << 0 << "foo" << true << false << "-1";
    // Characters from 128 up separate words, unlike the control code and DEL in the next rows.
    QTest::newRow("[foo]\u00e9: 128 and above separate")
        << QStringLiteral("foo\u00e9") << 0 << "foo" << true << false << "0";
    QTest::newRow("foo + control code 0x10 is a word")
        << QStringLiteral("foo\x10") << 0 << "foo" << true << false << "-1";
    QTest::newRow("foo + DEL is a word")
        << QStringLiteral("foo\x7f") << 0 << "foo" << true << false << "-1";
    QTest::newRow("ab / b whole word: not found") << "ab" << 0 << "b" << true << false << "-1";
    QTest::newRow("ab / b") << "ab" << 0 << "b" << false << false << "1";
    // An empty document never matches, and each repeated find fails too.
    QTest::newRow("empty document") << "" << 0 << "x" << false << false << "-1,-1";
    QTest::newRow("caret at the end searches from the top")
        << "cat cat" << 7 << "cat" << false << false << "0,4";
    QTest::newRow("match at 0 reached after the wrap")
        << "cat cat" << 0 << "cat" << false << false << "4,0";
    QTest::newRow("whole word at both ends of the text")
        << "foo bar foo" << 0 << "foo" << true << false << "8,0";
    QTest::newRow("lower-casing keeps positions (\u0130)")
        << QStringLiteral("\u0130x CAT") << 0 << "cat" << false << false << "3";
    QTest::newRow("search text upper case, match case off")
        << "a Cat" << 0 << "CAT" << false << false << "2";
    QTest::newRow("not found at all") << "abc" << 1 << "zz" << false << false << "-1";
    // Line ends are ordinary characters to the search.
    QTest::newRow("across a line end") << "ab\r\ncd" << 0 << "b\r\nc" << false << false << "1";
    // U+10400 DESERET CAPITAL LONG I lowers to U+10428: two UTF-16 units each.
    QTest::newRow("x [\U00010400B]c: capital beyond the BMP")
        << QStringLiteral("x \U00010400Bc") << 0 << QStringLiteral("\U00010428b") << false << false
        << "2";
    // After a wrap from 6, the capital at 0 matches the lower-case search too, and the next find
    // returns to 5.
    QTest::newRow("\U00010400 a [\U00010428]: positions after the pair hold")
        << QStringLiteral("\U00010400 a \U00010428") << 0 << QStringLiteral("\U00010428") << false
        << false << "5,0,5";
    // With match case on, the capital form no longer matches.
    QTest::newRow("x \U00010400, match case: not found")
        << QStringLiteral("x \U00010400") << 0 << QStringLiteral("\U00010428") << false << true
        << "-1";
}

void SearchEngineTest::find()
{
    QFETCH(QString, doc);
    QFETCH(int, caret);
    QFETCH(QString, search);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(QString, positions);
    BufferPane pane;
    pane.setText(doc);
    pane.setSelStart(caret);
    SearchEngine engine;
    // One find per expected position.
    const int finds = int(positions.count(u',')) + 1;
    QCOMPARE(findSequence(engine, pane, search, wholeWord, matchCase, finds), positions);
    QCOMPARE(pane.text(), doc); // Find never edits
}

void SearchEngineTest::emptySearchTextMovesTheCaretOn()
{
    BufferPane pane;
    pane.setText(QStringLiteral("abc"));
    SearchEngine engine;
    // An empty search matches at its start position, so each Find moves on by one: 1, 2, then from
    // 3, the end, back to 0.
    QCOMPARE(findSequence(engine, pane, QString(), false, false, 4), QStringLiteral("1,2,0,1"));
    QCOMPARE(pane.selLength(), 0);

    // With whole word on it stops only between two separators.
    pane.setText(QStringLiteral("a  b"));
    SearchEngine whole;
    // Only position 2, between the two spaces, has separators on both sides, so both finds stop
    // there.
    QCOMPARE(findSequence(whole, pane, QString(), true, false, 2), QStringLiteral("2,2"));
}

void SearchEngineTest::wordCharactersAreExactlyThe74Codes()
{
    QString words;
    // Scans the first 256 codes and collects those counted as word characters.
    for (char16_t c = 0; c < 256; ++c) {
        if (TextSearch::isWordChar(QChar(c)))
            words += QChar(c);
    }
    QCOMPARE(words.size(), 74);
    QVERIFY(words.contains(u'_') && words.contains(QChar(0x7f)) && words.contains(QChar(0x10)) &&
            words.contains(QChar(0x19)));
    QVERIFY(!words.contains(QChar(0x1a)) && !words.contains(QChar(0x0f)) && !words.contains(u' '));
    // Beyond 255, the euro sign is a separator too.
    QVERIFY(!TextSearch::isWordChar(QChar(0x20AC)));
    QCOMPARE(TextSearch::lowerEach(QStringLiteral("A\u0130\u00c9Z")).size(), 4);
    QCOMPARE(TextSearch::lowerEach(QStringLiteral("AbC\u00c9")), QStringLiteral("abc\u00e9"));
}

void SearchEngineTest::lowerEachFoldsEveryCodePoint()
{
    // Every code point in one text, against its own lower case where that takes as many
    // UTF-16 units (all do, today); otherwise the character stays.
    QString all;
    QString expected;
    int foldedBeyondBmp = 0;
    // Skips surrogate code points, which cannot stand alone in UTF-16; expected takes each other
    // code point's lower case unless that would change its unit count.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const char32_t lower = QChar::toLower(c);
        const bool same = QChar::requiresSurrogates(lower) == QChar::requiresSurrogates(c);
        all += QString::fromUcs4(&c, 1);
        expected += QString::fromUcs4(same ? &lower : &c, 1);
        foldedBeyondBmp += c > 0xFFFF && lower != c;
    }
    // The count of supplementary-plane characters with a different lower case comes from Qt's
    // Unicode data, so it pins the tables the test ran against.
    QCOMPARE(foldedBeyondBmp, 260);
    const QString lowered = TextSearch::lowerEach(all);
    QCOMPARE(lowered.size(), all.size());
    // On a mismatch, reports the first differing unit with both values in hex instead of dumping
    // two texts of over a million units.
    if (lowered != expected) {
        qsizetype i = 0;
        while (lowered.at(i) == expected.at(i))
            ++i;
        QFAIL(qPrintable(QStringLiteral("first difference at unit %1: %2 for %3")
                             .arg(i)
                             .arg(lowered.at(i).unicode(), 4, 16)
                             .arg(expected.at(i).unicode(), 4, 16)));
    }
}

void SearchEngineTest::lowerEachLeavesLoneSurrogates()
{
    const QChar high(0xD801), low(0xDC00); // together: U+10400
    const QString lowHigh = QString(low) + high;
    QCOMPARE(TextSearch::lowerEach(QString(high)), QString(high));
    // A lone high surrogate is kept and does not stop the A after it from being lowered.
    QCOMPARE(TextSearch::lowerEach(QString(high) + u'A'), QString(high) + u'a');
    // A low surrogate before a high one is no pair, so both stay.
    QCOMPARE(TextSearch::lowerEach(lowHigh), lowHigh);
    // The first high is lone; the second pairs with the low and is lowered to U+10428.
    QCOMPARE(TextSearch::lowerEach(QString(high) + high + low + u'\u00c9'),
             QString(high) + QStringLiteral("\U00010428\u00e9"));
    // The buffer reused from a longer text is cut to the new length.
    QString out = QStringLiteral("previous, longer text");
    // lowerEachInto writes into an existing string; the result must hold only the new text's two
    // units.
    TextSearch::lowerEachInto(QStringLiteral("\U00010400"), out);
    QCOMPARE(out, QStringLiteral("\U00010428"));
}

void SearchEngineTest::initFromOwnerTakesTheSelection()
{
    BufferPane pane;
    pane.setText(QStringLiteral("One TWO one two"));
    pane.setSelStart(4);
    pane.setSelLength(3);
    SearchEngine engine;
    engine.InitFromOwner(pane);
    // InitFromOwner puts the selection in the box as it stands but searches for its lower case,
    // starting at the selection, over a lower-cased copy of the document.
    QCOMPARE(engine.boxText(), QStringLiteral("TWO")); // the selection as it stands
    QCOMPARE(engine.searchText(), QStringLiteral("two"));
    QCOMPARE(engine.lastPos(), 4);
    QCOMPARE(engine.docText(), QStringLiteral("one two one two"));
    // From one past 4, "two" is next found at 12.
    QCOMPARE(engine.findAction(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 12);

    // The next activation shows the stored, lower-cased text; ticking Match case
    // afterwards searches for it as it is.
    pane.setSelStart(0);
    engine.InitFromOwner(pane);
    QCOMPARE(engine.boxText(), QStringLiteral("two"));
    // Ticking Match case after activation searches for the box text exactly as stored, here
    // already lower case, so the upper-case TWO at 4 no longer matches.
    engine.matchCaseClicked(true, pane);
    QCOMPARE(engine.searchText(), QStringLiteral("two"));
    QCOMPARE(engine.findAction(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 12);
}

void SearchEngineTest::replace_data()
{
    QTest::addColumn<QString>("doc");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectedAt"); // -1 for "Not found!"

    // The selection is replaced, then the next match is searched from one past the replacement's
    // start; the inserted text can hold a new match, as con[cat]enate at 3 shows.
    QTest::newRow("[cat] -> con[cat]enate") << "cat" << 0 << 3 << "cat"
                                            << "concatenate" << 1 << "concatenate" << 3;
    QTest::newRow("again: replaces that one in turn")
        << "cat" << 0 << 3 << "cat"
        << "concatenate" << 2 << "conconcatenateenate" << 6;
    // With an empty replacement the text shrinks to abab and the search from 1 finds 2.
    QTest::newRow("[ab]abab, empty replacement") << "ababab" << 0 << 2 << "ab"
                                                 << "" << 1 << "abab" << 2;
    // An empty selection inserts the replacement at the caret.
    QTest::newRow("nothing selected inserts at the caret") << "x cat" << 0 << 0 << "cat"
                                                           << "Y" << 1 << "Yx cat" << 3;
    // The selection is replaced even though it is not the search text.
    QTest::newRow("a selection that is not a match") << "hello cat" << 0 << 5 << "cat"
                                                     << "bye" << 1 << "bye cat" << 4;
    // When no match remains, the outcome is NotFound and the caret sits after the inserted text.
    QTest::newRow("no match left: replacement stays") << "dog" << 0 << 3 << "dog"
                                                      << "cat" << 1 << "cat" << -1;
}

void SearchEngineTest::replace()
{
    QFETCH(QString, doc);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(int, presses);
    QFETCH(int, selectedAt);
    BufferPane pane;
    pane.setText(doc);
    ReplaceEngine engine;
    engine.InitFromOwner(pane);
    engine.searchBoxChanged(search);
    engine.replaceBoxChanged(replacement);
    pane.setSelStart(selStart);
    pane.setSelLength(selLength);
    // Value-initialised; each press overwrites it and only the last outcome is checked.
    SearchEngine::Outcome outcome{};
    for (int i = 0; i < presses; ++i)
        outcome = engine.replaceAction(pane);
    QTEST(pane.text(), "text");
    if (selectedAt == -1) {
        QCOMPARE(outcome, SearchEngine::Outcome::NotFound);
        QCOMPARE(pane.selStart(), replacement.size()); // caret after the inserted text
    } else {
        QCOMPARE(outcome, SearchEngine::Outcome::Found);
        QCOMPARE(pane.selStart(), selectedAt);
        QCOMPARE(pane.selLength(), search.size());
    }
    QCOMPARE(engine.replaceText(), replacement);
}

void SearchEngineTest::noShow()
{
    BufferPane pane;
    pane.setText(QStringLiteral("one two one two"));
    ReplaceEngine engine;
    // Nothing selected and nothing to search for: the dialog is shown instead.
    QCOMPARE(engine.NoShow(pane), SearchEngine::Outcome::ShowDialog);

    // The selected text is searched for, from one after the selection's start.
    pane.setSelStart(4);
    pane.setSelLength(3);
    QCOMPARE(engine.NoShow(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 12);
    QCOMPARE(engine.NoShow(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 4); // after a wrap-around

    // A text that occurs only where it is selected is selected again after a wrap.
    pane.setText(QStringLiteral("abc xyz"));
    pane.setSelStart(4);
    pane.setSelLength(3);
    // From 5 there is no other xyz, so the wrap returns the same selection.
    QCOMPARE(engine.NoShow(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 4);
    QCOMPARE(pane.selLength(), 3);

    // With the search text held, nothing selected searches from the caret.
    pane.setSelStart(0);
    // With nothing selected the held text is searched for from one past the caret at 0.
    QCOMPARE(engine.NoShow(pane), SearchEngine::Outcome::Found);
    QCOMPARE(pane.selStart(), 4);
    // Find Next leaves the replace box text equal to the stored replacement.
    QCOMPARE(engine.replaceBoxText(), engine.replaceText());
}

QTEST_GUILESS_MAIN(SearchEngineTest)
#include "tst_search_engine.moc"
