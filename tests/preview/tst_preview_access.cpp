#include "preview/PreviewAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A site as an author keeps it, a file beside it, and the editors' preview folders.
struct Disk
{
    QTemporaryDir dir;
    QString root = dir.path();

    Disk()
    {
        for (const char *name : {"site/index.html", "site/css/a.css", "notes.txt",
                                 "run/larkspire/1-a/temp.html", "run/larkspire/2-b/temp.html"}) {
            const QString path = root + u'/' + QLatin1String(name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root + QStringLiteral("/run/larkspire/2-b"),
                            root + QStringLiteral("/site/shortcut")));
    }
};

} // namespace

class PreviewAccessTest : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
    void normalisedFollowsTheBrowser_data();
    void normalisedFollowsTheBrowser();
};

void PreviewAccessTest::decide_data()
{
    QTest::addColumn<bool>("pageHasFile");
    QTest::addColumn<QString>("path"); // under the disk's root
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("file"); // what is sent, under the disk's root
    QTest::addColumn<bool>("anyOrigin");

    const QString preview = QStringLiteral("/run/larkspire/1-a/temp.html");
    QTest::newRow("the page's own path serves the preview file")
        << true << "/site/index.html" << QByteArray("document") << QByteArray("navigate") << 200
        << preview << false;
    QTest::newRow("a page without a file is served at the preview file's path")
        << false << preview << QByteArray("document") << QByteArray("navigate") << 200 << preview
        << false;
    QTest::newRow("a style sheet beside the page")
        << true << "/site/css/a.css" << QByteArray("style") << QByteArray("no-cors") << 200
        << "/site/css/a.css" << false;
    QTest::newRow("a frame of a file above the page's folder")
        << true << "/notes.txt" << QByteArray("iframe") << QByteArray("navigate") << 200
        << "/notes.txt" << false;
    QTest::newRow("a font is a CORS load the page may make")
        << true << "/site/css/a.css" << QByteArray("font") << QByteArray("cors") << 200
        << "/site/css/a.css" << true;
    QTest::newRow("fetch and XMLHttpRequest")
        << true << "/notes.txt" << QByteArray("empty") << QByteArray("cors") << 403 << ""
        << false;
    QTest::newRow("a worker") << true << "/notes.txt" << QByteArray("worker")
                              << QByteArray("same-origin") << 403 << "" << false;
    QTest::newRow("a JSON module import")
        << true << "/notes.txt" << QByteArray("json") << QByteArray("cors") << 403 << "" << false;
    QTest::newRow("a module script") << true << "/notes.txt" << QByteArray("script")
                                     << QByteArray("cors") << 403 << "" << false;
    QTest::newRow("no destination named") << true << "/notes.txt" << QByteArray()
                                          << QByteArray() << 403 << "" << false;
    QTest::newRow("the preview file at its own path, when the page has a file")
        << true << preview << QByteArray("iframe") << QByteArray("navigate") << 404 << ""
        << false;
    QTest::newRow("another editor's preview")
        << true << "/run/larkspire/2-b/temp.html" << QByteArray("iframe")
        << QByteArray("navigate") << 404 << "" << false;
    QTest::newRow("a link into the preview folders")
        << true << "/site/shortcut/temp.html" << QByteArray("image") << QByteArray("no-cors")
        << 404 << "" << false;
    QTest::newRow("a file that is not there")
        << true << "/site/gone.png" << QByteArray("image") << QByteArray("no-cors") << 404 << ""
        << false;
    QTest::newRow("a folder") << true << "/site/css" << QByteArray("iframe")
                              << QByteArray("navigate") << 404 << "" << false;
    QTest::newRow("dots climb as the browser climbs")
        << true << "/site/css/../../notes.txt" << QByteArray("image") << QByteArray("no-cors")
        << 200 << "/notes.txt" << false;
}

void PreviewAccessTest::decide()
{
    QFETCH(bool, pageHasFile);
    QFETCH(QString, path);
    QFETCH(QByteArray, dest);
    QFETCH(QByteArray, mode);
    Disk disk;
    PreviewAccess access;
    access.setPreviewFile(disk.root + QStringLiteral("/run/larkspire/1-a/temp.html"));
    access.setPageFile(pageHasFile ? disk.root + QStringLiteral("/site/index.html") : QString());
    const PreviewAccess::Decision d = access.decide(disk.root + path, dest, mode);
    QTEST(d.status, "status");
    QFETCH(QString, file);
    QCOMPARE(d.file, file.isEmpty() ? QString() : disk.root + file);
    QTEST(d.anyOrigin, "anyOrigin");
    QCOMPARE(d.reason.isEmpty(), d.status == 200);
}

void PreviewAccessTest::normalisedFollowsTheBrowser_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("dots") << QStringLiteral("/a/./b/../c") << QStringLiteral("/a/c");
    QTest::newRow("above the root") << QStringLiteral("/a/../../../x") << QStringLiteral("/x");
    QTest::newRow("doubled slashes") << QStringLiteral("//a//b/") << QStringLiteral("/a/b");
    QTest::newRow("the root") << QStringLiteral("/..") << QStringLiteral("/");
}

void PreviewAccessTest::normalisedFollowsTheBrowser()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(PreviewAccess::normalised(path), result);
}

QTEST_GUILESS_MAIN(PreviewAccessTest)
#include "tst_preview_access.moc"
