/*
 * Checks the Cut, Copy, Paste and Select All commands against a buffer pane, a fake clipboard and
 * fake message boxes, with no window. Each Fixture wires the three into one ClipboardCommands and
 * seeds the text, the selection and an "old" clipboard. Data rows then run one command through
 * run() and compare the text, caret, clipboard and any message shown. Paste is also checked for
 * turning the clipboard's line ends into the page's own.
 */
#include "BufferPane.h"
#include "FakeClipboard.h"
#include "FakeMessageBoxes.h"
#include "clipboard/ClipboardCommands.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Members are built in declaration order, so menu, declared last, is built after the pane,
// clipboard and message boxes it is given. The clipboard starts as "old" so a row can tell an
// emptied or refilled clipboard from an untouched one.
struct Fixture
{
    BufferPane pane;
    FakeClipboard clipboard;
    FakeMessageBoxes messages;
    ClipboardCommands menu{pane, clipboard, messages};

    explicit Fixture(const QString &text, qsizetype start = 0, qsizetype length = 0)
    {
        pane.setText(text);
        pane.setSelStart(start);
        pane.setSelLength(length);
        clipboard.contents = QStringLiteral("old");
    }
};

enum Command
{
    Cut,
    Copy,
    Paste
};

// Rows store the command as an int, so the data column needs no metatype for this enum; run maps
// the int back to one ClipboardCommands call.
void run(ClipboardCommands &menu, int command)
{
    switch (command) {
    case Cut:
        menu.Cut();
        break;
    case Copy:
        menu.Copy();
        break;
    case Paste:
        menu.Paste();
        break;
    }
}

} // namespace

class ClipboardCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void clipboardCommands_data();
    void clipboardCommands();
    void pasteBringsLineEndsToThePagesOwn_data();
    void pasteBringsLineEndsToThePagesOwn();
    void selectAll();
};

void ClipboardCommandsTest::clipboardCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::addColumn<bool>("message");

    QTest::newRow("copy a selection") << int(Copy) << 2 << 3 << "old"
                                      << "a <b> c" << 2 << "<b>" << false;
    QTest::newRow("copy nothing: clipboard emptied") << int(Copy) << 2 << 0 << "old"
                                                     << "a <b> c" << 2 << "" << true;
    QTest::newRow("cut a selection") << int(Cut) << 2 << 3 << "old"
                                     << "a  c" << 2 << "<b>" << false;
    QTest::newRow("cut nothing: clipboard emptied") << int(Cut) << 2 << 0 << "old"
                                                    << "a <b> c" << 2 << "" << true;
    // Only this row works on "a <b>\r\n c", which clipboardCommands picks for it: indices 4 to 7
    // are '>', CR, LF and the space, so the cut takes the CR LF pair whole and leaves "a <bc".
    QTest::newRow("cut a line end whole") << int(Cut) << 4 << 4 << "old"
                                          << "a <bc" << 4 << ">\r\n " << false;
    // Pasting "<i>" over the three characters from index 2 leaves the caret after it, at 2 + 3 =
    // 5.
    QTest::newRow("paste over a selection") << int(Paste) << 2 << 3 << "<i>"
                                            << "a <i> c" << 5 << "<i>" << false;
    QTest::newRow("paste at the caret") << int(Paste) << 0 << 0 << "<i>"
                                        << "<i>a <b> c" << 3 << "<i>" << false;
    QTest::newRow("paste empty removes the selection") << int(Paste) << 2 << 3 << ""
                                                       << "a  c" << 2 << "" << false;
    QTest::newRow("paste empty, nothing selected") << int(Paste) << 1 << 0 << ""
                                                   << "a <b> c" << 1 << "" << false;
}

void ClipboardCommandsTest::clipboardCommands()
{
    QFETCH(int, command);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, clipboardBefore);
    QFETCH(bool, message);
    // A Cut from index 4 marks the line-end row; every other row uses the text without line ends.
    const QString doc =
        command == Cut && selStart == 4 ? QStringLiteral("a <b>\r\n c") : QStringLiteral("a <b> c");
    Fixture f(doc, selStart, selLength);
    f.clipboard.contents = clipboardBefore;
    run(f.menu, command);
    QTEST(f.pane.text(), "text");
    QTEST(int(f.pane.selStart()), "caret");
    QTEST(f.clipboard.contents, "clipboardAfter");
    if (command == Copy && !message)
        QCOMPARE(f.pane.selLength(), selLength); // Copy leaves the selection alone
    // Exactly one information box with an OK button is shown when Copy or Cut finds nothing
    // selected; no Paste row shows one.
    QCOMPARE(f.messages.shown.size(), message ? 1 : 0);
    if (message) {
        const auto &shown = f.messages.shown.first();
        QCOMPARE(shown.text, QStringLiteral("You have not selected any text."));
        QCOMPARE(shown.title, QStringLiteral("Larkspire"));
        QCOMPARE(shown.icon, MessageBoxes::Icon::Information);
        QCOMPARE(shown.buttons, MessageBoxes::Buttons::Ok);
    }
}

void ClipboardCommandsTest::pasteBringsLineEndsToThePagesOwn_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<LineEnds>("page");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF") << "a\nb\n" << LineEnds::CrLf << "a\r\nb\r\n";
    QTest::newRow("CR LF kept") << "a\r\nb" << LineEnds::CrLf << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb" << LineEnds::CrLf << "a\r\nb";
    // LF, then CR LF, then a lone CR make three line ends, and each becomes one CR LF.
    QTest::newRow("mixed") << "\n\r\n\r" << LineEnds::CrLf << "\r\n\r\n\r\n";
    QTest::newRow("no line ends") << "plain" << LineEnds::CrLf << "plain";
    QTest::newRow("LF page: LF kept") << "a\nb\n" << LineEnds::Lf << "a\nb\n";
    QTest::newRow("LF page: CR LF") << "a\r\nb" << LineEnds::Lf << "a\nb";
    QTest::newRow("LF page: lone CR") << "a\rb" << LineEnds::Lf << "a\nb";
    QTest::newRow("LF page: mixed") << "\n\r\n\r" << LineEnds::Lf << "\n\n\n";
}

void ClipboardCommandsTest::pasteBringsLineEndsToThePagesOwn()
{
    QFETCH(QString, clipboard);
    QFETCH(LineEnds, page);
    Fixture f{QString()};
    f.pane.setLineEnds(page);
    f.clipboard.contents = clipboard;
    // However many line ends it converts, the paste counts as one change, so the spy must see
    // exactly one changed signal.
    QSignalSpy changes(&f.pane, &SourcePane::changed);
    f.menu.Paste();
    QTEST(f.pane.text(), "pasted");
    QCOMPARE(changes.size(), 1);
}

void ClipboardCommandsTest::selectAll()
{
    Fixture empty{QString()};
    empty.menu.SelectAll();
    QCOMPARE(empty.pane.selStart(), 0);
    QCOMPARE(empty.pane.selLength(), 0);
    // The caret starts at 3, inside the text; Select All still selects from 0 over all 6
    // characters, counting CR and LF as two.
    Fixture f(QStringLiteral("ab\r\ncd"), 3);
    f.menu.SelectAll();
    QCOMPARE(f.pane.selStart(), 0);
    QCOMPARE(f.pane.selLength(), 6);
}

QTEST_GUILESS_MAIN(ClipboardCommandsTest)
#include "tst_clipboard_commands.moc"
