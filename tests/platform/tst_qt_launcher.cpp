/*
 * Checks that QtLauncher's openUrl reports through its callback whether the program it ran as
 * xdg-open exited with success. Each row writes a shell script of that name into a temporary
 * folder and makes that folder the whole PATH. The script saves its first argument beside itself,
 * then runs the row's exit command. The last row writes no script, so no opener exists. After the
 * answer arrives, the saved argument shows that this script was the one run, and what address it
 * was given.
 */
#include "platform/QtLauncher.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

class QtLauncherTest : public QObject
{
    Q_OBJECT
private slots:
    void openUrlReportsTheOpenersExitStatus_data();
    void openUrlReportsTheOpenersExitStatus();
};

void QtLauncherTest::openUrlReportsTheOpenersExitStatus_data()
{
    QTest::addColumn<QByteArray>("opener"); // the xdg-open on the PATH; empty for none
    QTest::addColumn<bool>("opened");
    QTest::newRow("the desktop takes the address") << QByteArray("exit 0") << true;
    QTest::newRow("no program for it") << QByteArray("exit 3") << false;
    QTest::newRow("no opener at all") << QByteArray() << false;
}

void QtLauncherTest::openUrlReportsTheOpenersExitStatus()
{
    QFETCH(QByteArray, opener);
    QTemporaryDir bin;
    if (!opener.isEmpty()) {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // It also leaves the address it was given, to show it was this opener that ran.
        script.write("#!/bin/sh\nprintf %s \"$1\" > \"${0%/*}/asked\"\n" + opener + "\n");
        script.close();
        // Owner read and execute only, enough for the shell to run it as a program.
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // PATH is restored right after openUrl returns, before any answer is awaited, so the opener
    // must already have been looked up during the call.
    qputenv("PATH", bin.path().toLocal8Bit());
    std::optional<bool> answer;
    QtLauncher launcher;
    launcher.openUrl(QUrl(QStringLiteral("https://example.org/a page")),
                     [&answer](bool opened) { answer = opened; });
    qputenv("PATH", path);
    // The answer arrives through the event loop, so events are processed for up to 10000 ms while
    // waiting.
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
    QTEST(*answer, "opened");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the opener goes
    if (!opener.isEmpty()) {
        QFile asked(bin.filePath(QStringLiteral("asked")));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // QUrl's encoded form turns the space in "a page" into %20.
        QCOMPARE(asked.readAll(), QByteArray("https://example.org/a%20page"));
    }
}

QTEST_GUILESS_MAIN(QtLauncherTest)
#include "tst_qt_launcher.moc"
