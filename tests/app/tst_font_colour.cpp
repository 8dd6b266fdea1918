/*
 * Tests FontColourCommands against fake dialogs and a fake pane that records what it is given.
 * Each Fixture builds a CommonDialog, the fake dialogs and the fake pane before the commands that
 * take them by reference. Each test queues fonts or colours in the fakes and runs a choose
 * command. It then reads back both the state each dialog was opened with (dialogs.asked) and what
 * reached the pane.
 */
#include "FakeCommonDialogs.h"
#include "app/FontColourCommands.h"
#include "platform/CommonDialog.h"
#include "widgets/PaneAppearance.h"

#include <QTest>

namespace {

// What the pane was given, as one printable line.
class FakeAppearance : public PaneAppearance
{
public:
    // Each field stays "default" until its setter runs, so a setter that was never called shows as
    // "default".
    QString font = QStringLiteral("default");
    QString fore = QStringLiteral("default");
    QString back = QStringLiteral("default");
    void setFont(const QString &name, double size, bool bold, bool italic) override
    {
        // Gives, for example, "DejaVu Serif 10 bold": the double 10 prints without decimals, and
        // each true flag adds its word with a leading space.
        font = QStringLiteral("%1 %2%3%4")
                   .arg(name)
                   .arg(size)
                   .arg(bold ? " bold" : "")
                   .arg(italic ? " italic" : "");
    }
    void setForeColor(const QColor &c) override { fore = c.name(); }
    void setBackColor(const QColor &c) override { back = c.name(); }
};

// Builds a CommonDialog holding only the given font fields, for queuing as a dialog's result.
CommonDialog font(const QString &name, double size, bool bold, bool italic)
{
    CommonDialog cd;
    cd.FontName = name;
    cd.FontSize = size;
    cd.FontBold = bold;
    cd.FontItalic = italic;
    return cd;
}

// Members are built in declaration order, so cd, dialogs and pane exist before commands binds to
// them.
struct Fixture
{
    CommonDialog cd;
    FakeCommonDialogs dialogs;
    FakeAppearance pane;
    FontColourCommands commands{cd, dialogs, pane};
};

} // namespace

class FontColourTest : public QObject
{
    Q_OBJECT
private slots:
    void fontConfirmedThenOffersArialWithTheLastSize();
    void cancelLeavesThePaneAsItWas_data();
    void cancelLeavesThePaneAsItWas();
    void colours();
};

void FontColourTest::fontConfirmedThenOffersArialWithTheLastSize()
{
    Fixture f;
    f.dialogs.fonts = {font(QStringLiteral("DejaVu Serif"), 10, true, false)};
    f.commands.chooseFont();
    // The first dialog opens on Arial at 8 points, not bold, whatever is queued.
    QCOMPARE(f.dialogs.asked.first().state.FontName, QStringLiteral("Arial"));
    QCOMPARE(f.dialogs.asked.first().state.FontSize, 8.0);
    QVERIFY(!f.dialogs.asked.first().state.FontBold);
    QCOMPARE(f.pane.font, QStringLiteral("DejaVu Serif 10 bold"));

    f.dialogs.fonts = {font(QStringLiteral("Arial"), 12, false, true)};
    f.commands.chooseFont();
    const CommonDialog &second = f.dialogs.asked.last().state;
    // The second dialog keeps Arial as its name but takes its size, 10, and its bold flag from the
    // font chosen before.
    QCOMPARE(second.FontName, QStringLiteral("Arial"));
    QCOMPARE(second.FontSize, 10.0);
    QVERIFY(second.FontBold);
    QCOMPARE(f.pane.font, QStringLiteral("Arial 12 italic"));
}

void FontColourTest::cancelLeavesThePaneAsItWas_data()
{
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("before any Print") << false;
    QTest::newRow("after a Print") << true;
}

void FontColourTest::cancelLeavesThePaneAsItWas()
{
    QFETCH(bool, cancelError);
    Fixture f;
    // With nothing queued in the fakes, each command still opens one dialog, and the pane must
    // keep its defaults whichever way CancelError is set.
    f.cd.CancelError = cancelError;
    f.commands.chooseFont();
    f.commands.chooseForeground();
    f.commands.chooseBackground();
    QCOMPARE(f.dialogs.asked.size(), 3);
    QCOMPARE(f.pane.font, QStringLiteral("default"));
    QCOMPARE(f.pane.fore, QStringLiteral("default"));
    QCOMPARE(f.pane.back, QStringLiteral("default"));
}

void FontColourTest::colours()
{
    Fixture f;
    // Colours are 0xBBGGRR: 0x0000ff becomes #ff0000 and 0xffeedd becomes #ddeeff.
    f.dialogs.colors = {0x0000ff, 0xffeedd};
    f.commands.chooseForeground();
    f.commands.chooseBackground();
    QCOMPARE(f.pane.fore, QStringLiteral("#ff0000")); // red in the lowest byte
    QCOMPARE(f.pane.back, QStringLiteral("#ddeeff"));
    QCOMPARE(f.dialogs.asked.last().state.Color, quint32(0x0000ff)); // opened on the last one
}

QTEST_GUILESS_MAIN(FontColourTest)
#include "tst_font_colour.moc"
