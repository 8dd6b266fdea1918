/*
 * Checks a PreviewAccess that, given a home folder, the preview file and the page's file, decides
 * whether to serve a request. It looks at the path together with the browser's fetch destination
 * and mode, and gives back which file is served, its MIME type, whether any origin may read it,
 * and a reason when it refuses. Disk builds a real tree under a temporary folder: a site with its
 * page, a style sheet, a script, an image, a file of no type and a hidden folder; a shared folder
 * above it; a file in home; two preview folders; and two symbolic links leading out of the site.
 * Each row writes the page's text into the preview file, because what the page names decides
 * whether the folder above can be reached. It then sets the files and calls decide.
 */
#include "preview/PreviewAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A home folder with an author's site in it, a secret beside it, and the editors' preview
// folders elsewhere.
struct Disk
{
    QTemporaryDir dir;
    // Built in declaration order, so root is taken from dir once dir exists, and each later path
    // builds on the one before.
    QString root = dir.path();
    QString home = root + QStringLiteral("/home");
    QString page = home + QStringLiteral("/web/site/index.html");
    QString preview = root + QStringLiteral("/run/larkspire/1-a/temp.html");

    Disk()
    {
        // Each name is created as an empty file, after its parent folders are made.
        for (const char *name :
             {"home/web/site/index.html", "home/web/site/css/a.css", "home/web/site/js/a.js",
              "home/web/site/img/a.png", "home/web/site/notes", "home/web/site/.git/config",
              "home/web/shared/up.css", "home/web/shared/.env", "home/secret.js",
              "run/larkspire/1-a/temp.html", "run/larkspire/2-b/temp.html"}) {
            const QString path = root + u'/' + QLatin1String(name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // site/shortcut leads into the other editor's preview folder, and js/linked.js leads to
        // home/secret.js; both links are spelled inside the site but end outside it.
        QVERIFY(QFile::link(root + QStringLiteral("/run/larkspire/2-b"),
                            home + QStringLiteral("/web/site/shortcut")));
        QVERIFY(QFile::link(home + QStringLiteral("/secret.js"),
                            home + QStringLiteral("/web/site/js/linked.js")));
    }
    void setPageText(const QString &text)
    {
        // The text goes into the preview file, not index.html, which stays empty; %ROOT% becomes
        // the real root, so absolute paths in the text point into the temporary tree.
        QFile f(preview);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString(text).replace(QStringLiteral("%ROOT%"), root).toUtf8());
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
    QTest::addColumn<QString>("page"); // the page's text; %ROOT% is the disk's root
    QTest::addColumn<QString>("path"); // under the disk's root
    // The destination and mode as the Fetch standard names them, for example "style" with
    // "no-cors".
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("file"); // what is sent, under the disk's root; empty: refused
    QTest::addColumn<QByteArray>("type");
    // True only in the two rows that serve a CORS load, a module script and a crossorigin image.
    QTest::addColumn<bool>("anyOrigin");

    const QString site = QStringLiteral("/home/web/site");
    const QString preview = QStringLiteral("/run/larkspire/1-a/temp.html");
    const QByteArray nav = "navigate", noCors = "no-cors", cors = "cors";
    // The page's own path serves the preview file, so the browser gets the edited text rather than
    // index.html on disk.
    QTest::newRow("the page's own path serves the preview file")
        << "" << site + "/index.html" << QByteArray("document") << nav << preview
        << QByteArray("text/html") << false;
    // "NO FILE" is the marker for a page without a file: empty text and no page path.
    QTest::newRow("a page without a file is served at the preview file's path")
        << "NO FILE" << preview << QByteArray("document") << nav << preview
        << QByteArray("text/html") << false;
    QTest::newRow("a page without a file has nothing beside it")
        << "NO FILE"
        << "/run/larkspire/1-a/a.css" << QByteArray("style") << noCors << "" << QByteArray()
        << false;
    QTest::newRow("a style sheet beside the page")
        << "" << site + "/css/a.css" << QByteArray("style") << noCors << site + "/css/a.css"
        << QByteArray("text/css") << false;
    // The type has to fit the destination: a .css file is refused as a script.
    QTest::newRow("a style sheet loaded as a script")
        << "" << site + "/css/a.css" << QByteArray("script") << noCors << "" << QByteArray()
        << false;
    // With no type, the file is refused as a style sheet but served as text/plain in a frame.
    QTest::newRow("a file of no type loaded as a style sheet")
        << "" << site + "/notes" << QByteArray("style") << noCors << "" << QByteArray() << false;
    QTest::newRow("a file of no type in a frame is text")
        << "" << site + "/notes" << QByteArray("iframe") << nav << site + "/notes"
        << QByteArray("text/plain") << false;
    QTest::newRow("a module script is a CORS load the page may make")
        << "" << site + "/js/a.js" << QByteArray("script") << cors << site + "/js/a.js"
        << QByteArray("application/javascript") << true;
    QTest::newRow("a crossorigin image") << "" << site + "/img/a.png" << QByteArray("image") << cors
                                         << site + "/img/a.png" << QByteArray("image/png") << true;
    // Fetch and XMLHttpRequest (destination "empty") are refused even in CORS mode, as are workers
    // and requests that name no destination.
    QTest::newRow("fetch and XMLHttpRequest")
        << "" << site + "/js/a.js" << QByteArray("empty") << cors << "" << QByteArray() << false;
    QTest::newRow("a worker") << "" << site + "/js/a.js" << QByteArray("worker")
                              << QByteArray("same-origin") << "" << QByteArray() << false;
    QTest::newRow("no destination named")
        << "" << site + "/js/a.js" << QByteArray() << QByteArray() << "" << QByteArray() << false;
    // The folder above the site is closed while the page names nothing in it.
    QTest::newRow("the folder above, when the page names nothing there")
        << ""
        << "/home/web/shared/up.css" << QByteArray("style") << noCors << "" << QByteArray()
        << false;
    QTest::newRow("the folder above, climbed to by the page")
        << "<link rel=stylesheet href=\"../shared/up.css\">"
        << "/home/web/shared/up.css" << QByteArray("style") << noCors << "/home/web/shared/up.css"
        << QByteArray("text/css") << false;
    // Naming any file in the folder above by its absolute path opens the whole folder: the style
    // names x.png, yet up.css is served.
    QTest::newRow("the folder above, named by its path in a style")
        << "<style>p { background: url('%ROOT%/home/web/shared/x.png') }</style>"
        << "/home/web/shared/up.css" << QByteArray("style") << noCors << "/home/web/shared/up.css"
        << QByteArray("text/css") << false;
    // A hidden file stays refused even in a folder the page has opened.
    QTest::newRow("a hidden file in the folder climbed to")
        << "<link rel=stylesheet href=\"../shared/up.css\">"
        << "/home/web/shared/.env" << QByteArray("iframe") << nav << "" << QByteArray() << false;
    // Naming a file directly in home does not open home.
    QTest::newRow("the page naming a file in the home folder does not reach it")
        << "<script src=\"%ROOT%/home/secret.js\"></script>"
        << "/home/secret.js" << QByteArray("script") << noCors << "" << QByteArray() << false;
    // Neither an absolute system path nor a long ".." climb opens anything, and the page still
    // names nothing in shared, so up.css is refused.
    QTest::newRow("the page naming a system file does not reach it")
        << "<script src=\"/etc/passwd\"></script><script src=\"../../../../../etc/x\"></script>"
        << "/home/web/shared/up.css" << QByteArray("style") << noCors << "" << QByteArray()
        << false;
    QTest::newRow("a hidden folder in the site")
        << "" << site + "/.git/config" << QByteArray("iframe") << nav << "" << QByteArray()
        << false;
    // linked.js leads to home/secret.js outside the site, so it is refused although it is spelled
    // inside.
    QTest::newRow("a link that leads out of the site")
        << "" << site + "/js/linked.js" << QByteArray("script") << noCors << "" << QByteArray()
        << false;
    // When the page has a file, the preview file is served only at the page's path, not at its
    // own.
    QTest::newRow("the preview file at its own path, when the page has a file")
        << "" << preview << QByteArray("iframe") << nav << "" << QByteArray() << false;
    QTest::newRow("another editor's preview, through a link")
        << "" << site + "/shortcut/temp.html" << QByteArray("iframe") << nav << "" << QByteArray()
        << false;
    QTest::newRow("a file that is not there")
        << "" << site + "/gone.png" << QByteArray("image") << noCors << "" << QByteArray() << false;
    QTest::newRow("a folder") << "" << site + "/css" << QByteArray("iframe") << nav << ""
                              << QByteArray() << false;
    // ".." is resolved before the checks, so img/../css/a.css is served as css/a.css.
    QTest::newRow("dots climb as the browser climbs")
        << "" << site + "/img/../css/a.css" << QByteArray("style") << noCors << site + "/css/a.css"
        << QByteArray("text/css") << false;
}

void PreviewAccessTest::decide()
{
    QFETCH(QString, page);
    QFETCH(QString, path);
    QFETCH(QByteArray, dest);
    QFETCH(QByteArray, mode);
    QFETCH(QString, file);
    Disk disk;
    // The "NO FILE" marker writes empty page text and gives no page path.
    const bool noFile = page == QStringLiteral("NO FILE");
    disk.setPageText(noFile ? QString() : page);
    PreviewAccess access(disk.home);
    access.setFiles(disk.preview, noFile ? QString() : disk.page);
    // Rows give paths under the disk's root, so the root is put in front of them here.
    const PreviewAccess::Decision d = access.decide(disk.root + path, dest, mode);
    // The expected file is joined to the root only when a file is expected; a refusal must give an
    // empty file.
    QCOMPARE(d.file, file.isEmpty() ? QString() : disk.root + file);
    QCOMPARE(d.served, !file.isEmpty());
    QTEST(d.type, "type");
    QTEST(d.anyOrigin, "anyOrigin");
    // A reason is given exactly when nothing is served.
    QCOMPARE(d.reason.isEmpty(), d.served);
}

void PreviewAccessTest::normalisedFollowsTheBrowser_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("dots") << QStringLiteral("/a/./b/../c") << QStringLiteral("/a/c");
    // Each climb past the root stays at "/", so only x is left after /.
    QTest::newRow("above the root") << QStringLiteral("/a/../../../x") << QStringLiteral("/x");
    QTest::newRow("doubled slashes") << QStringLiteral("//a//b/") << QStringLiteral("/a/b");
    // "/.." cannot climb above the root and comes out as "/".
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
