// The program's texts in the user's language: a translation compiled by Qt's own lrelease
// from a small .ts file reaches the window's menus.
#include "TestPlatform.h"
#include "app/Translations.h"
#include "app/frmMain.h"

#include <QAction>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void aTranslatedCaptionReachesTheWindow();
};

void TranslationsTest::aTranslatedCaptionReachesTheWindow()
{
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("larkspire_de.ts"));
    {
        QFile f(ts);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                "<TS version=\"2.1\" language=\"de\">\n<context>\n<name>WindowTexts</name>\n"
                "<message><source>&amp;File</source><translation>&amp;Datei</translation>"
                "</message>\n</context>\n</TS>\n");
    }
    QProcess lrelease;
    lrelease.start(QStringLiteral(LRELEASE), {ts});
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);

    // No translation for this language: nothing loaded, the captions as written.
    QVERIFY(!Translations::install(QLocale(QLocale::French), {dir.path()}));
    QVERIFY(Translations::install(QLocale(QLocale::German, QLocale::Germany), {dir.path()}));
    TestPlatform fakes;
    QTemporaryDir preview;
    frmMain window(fakes.platform, preview.filePath(QStringLiteral("larkspire")));
    const QList<QAction *> menus = window.menuBar()->actions();
    QVERIFY(!menus.isEmpty());
    QCOMPARE(menus.first()->text(), QStringLiteral("&Datei"));
    QCOMPARE(menus.at(1)->text(), QStringLiteral("&Edit")); // not translated: as written
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
