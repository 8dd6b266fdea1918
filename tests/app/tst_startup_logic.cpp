#include "app/Centring.h"
#include "app/InitialPage.h"
#include "app/StartupSettings.h"

#include <QTest>

class StartupLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void centring_data();
    void centring();
    void undoLimitFromText_data();
    void undoLimitFromText();
    void initialPageHas25LinesAnd646Characters();
};

void StartupLogicTest::centring_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("even difference") << 11520.0 << 8205.0 << qint64(1657);
    QTest::newRow("odd difference drops the half") << 15360.0 << 10665.0 << qint64(2347);
    QTest::newRow("equal sizes") << 8205.0 << 8205.0 << qint64(0);
    QTest::newRow("-(2k+1) gives -k, not -k-1") << 8000.0 << 8205.0 << qint64(-102);
    QTest::newRow("-1 gives 0") << 8204.0 << 8205.0 << qint64(0);
    QTest::newRow("half rounds to even (2.5 -> 2)") << 8207.5 << 8205.0 << qint64(1);
    QTest::newRow("half rounds to even (3.5 -> 4)") << 8208.5 << 8205.0 << qint64(2);
    QTest::newRow("fraction rounds before halving (4.6 -> 5)") << 8209.6 << 8205.0 << qint64(2);
}

void StartupLogicTest::centring()
{
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(qint64, expected);
    QCOMPARE(centredOffset(screen, window), expected);
}

void StartupLogicTest::undoLimitFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("default") << "100" << 100;
    QTest::newRow("stored 250") << "250" << 250;
    QTest::newRow("spaces around") << " 42 " << 42;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("not a number") << "lots" << 100;
    QTest::newRow("fraction") << "2.5" << 100;
    QTest::newRow("empty") << "" << 100;
    QTest::newRow("beyond 32 bits") << "4294967296" << 100;
}

void StartupLogicTest::undoLimitFromText()
{
    QFETCH(QString, text);
    QFETCH(qint32, expected);
    QCOMPARE(StartupSettings::undoLimitFromText(text), expected);
}

void StartupLogicTest::initialPageHas25LinesAnd646Characters()
{
    const QString page = initialPage();
    QCOMPARE(page.size(), 646);
    QCOMPARE(page.count(QStringLiteral("\r\n")), 25);
    QCOMPARE(page.count(u'\n'), 25);
    QVERIFY(page.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(9), QStringLiteral("<h3 align=center>Welcome to Larkspire</h3>"));
    QCOMPARE(lines.at(16), QStringLiteral("e.g. Instead of <font color=blue>&lt;image src=\"<font "
                                          "color=red>images/image.gif</font>\"&gt;</font> use"));
}

QTEST_GUILESS_MAIN(StartupLogicTest)
#include "tst_startup_logic.moc"
