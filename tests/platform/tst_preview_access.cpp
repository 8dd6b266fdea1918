/*
 * Checks how PreviewAccess decides, for a path the browser asks for and the kind of use, whether
 * the load may go ahead and which file it loads. Each case sets the preview file, then the page's
 * folder (empty for a page without a file), then calls decide. A request under the preview file's
 * folder is moved onto the page's folder, and each ".." climb above it moves up the same number of
 * levels from the page's folder. Frames outside the site, hidden folders and script reads are
 * refused. A Decision with an empty path means the request loads as normalised spells it.
 */
#include "platform/PreviewAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The preview file every case starts from; its folder is where the browser resolves the page's
// relative references.
const QString kPreview = QStringLiteral("/run/user/1000/larkspire/42-ab/temp.html");
// The page's folder in the table cases; the test creates nothing under it.
const QString kSite = QStringLiteral("/home/u/site");

using Use = PreviewAccess::Use;

} // namespace

// Lets QTest::addColumn<Use> and QFETCH store the enum in a data row.
Q_DECLARE_METATYPE(PreviewAccess::Use)

class PreviewAccessTest : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
    void normalisedFollowsTheBrowser_data();
    void normalisedFollowsTheBrowser();
    void framesFollowLinksToWhereTheyLead();
    void existingFilesWinOverClimbsThatNameNone();
};

void PreviewAccessTest::decide_data()
{
    QTest::addColumn<QString>("pageFolder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Use>("use");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("loaded"); // the file loaded in the end

    // The preview file's folder with its trailing slash, so p + "images/a.png" is what the browser
    // makes of a relative "images/a.png".
    const QString p = QStringLiteral("/run/user/1000/larkspire/42-ab/");
    QTest::newRow("the preview file itself")
        << kSite << kPreview << Use::Document << true << kPreview;
    QTest::newRow("images/a.png from the page's folder")
        << kSite << p + "images/a.png" << Use::Resource << true << kSite + "/images/a.png";
    QTest::newRow("file:images/a.png, the same request")
        << kSite << p + "./images/a.png" << Use::Resource << true << kSite + "/images/a.png";
    // The parent of 42-ab is one climb from p, so it maps one level above kSite: /home/u/site
    // becomes /home/u, giving /home/u/css/site.css.
    QTest::newRow("../css/site.css climbs from the page's folder")
        << kSite << QStringLiteral("/run/user/1000/larkspire/css/site.css") << Use::Resource << true
        << QStringLiteral("/home/u/css/site.css");
    // Two climbs from p reach /run/user/1000; two levels above /home/u/site is /home, so the image
    // maps to /home/x.png.
    QTest::newRow("../../x.png climbs two folders")
        << kSite << QStringLiteral("/run/user/1000/x.png") << Use::Resource << true
        << QStringLiteral("/home/x.png");
    // /run is four climbs from p, but /home/u/site has only three levels above it; the fourth
    // stays at "/", giving /x.png.
    QTest::newRow("a climb past the root stops there")
        << kSite << QStringLiteral("/run/x.png") << Use::Resource << true
        << QStringLiteral("/x.png");
    // /usr is not under the preview file's folder or any folder above it that this case climbs to,
    // so the path loads as written.
    QTest::newRow("an absolute reference elsewhere is left alone")
        << kSite << QStringLiteral("/usr/share/pixmaps/x.png") << Use::Resource << true
        << QStringLiteral("/usr/share/pixmaps/x.png");
    // A path that already lies under kSite loads from where it is and is not shifted again.
    QTest::newRow("a request already in the page's folder is not mapped twice")
        << kSite << kSite + "/images/a.png" << Use::Resource << true << kSite + "/images/a.png";
    QTest::newRow("a link to another page of the site")
        << kSite << p + "about.html" << Use::Document << true << kSite + "/about.html";
    QTest::newRow("a frame in the site")
        << kSite << p + "parts/nav.html" << Use::Frame << true << kSite + "/parts/nav.html";
    // Unlike the Resource case for /usr/share, a frame must lie inside the site, so a path outside
    // kSite is refused.
    QTest::newRow("a frame outside the site")
        << kSite << QStringLiteral("/home/u/.ssh/id_rsa") << Use::Frame << false << QString();
    // One climb from p maps this to /home/u/notes.txt, which is outside kSite, so the frame is
    // refused.
    QTest::newRow("a frame climbing out of the site")
        << kSite << QStringLiteral("/run/user/1000/larkspire/notes.txt") << Use::Frame << false
        << QString();
    QTest::newRow("a frame in a hidden folder of the site")
        << kSite << p + ".git/config" << Use::Frame << false << QString();
    // Script reads are refused here even for the page's own image and the preview file, which
    // other uses may load.
    QTest::newRow("fetch of the page's own image")
        << kSite << p + "images/a.png" << Use::ScriptRead << false << QString();
    QTest::newRow("fetch of the preview file")
        << kSite << kPreview << Use::ScriptRead << false << QString();
    // With no page folder there is nothing to map onto, so a relative image loads from the preview
    // folder itself.
    QTest::newRow("no file: a relative image stays in the preview folder")
        << QString() << p + "images/a.png" << Use::Resource << true << p + "images/a.png";
    // A sibling of 42-ab, which is another preview's folder, is refused once there is no page
    // folder.
    QTest::newRow("no file: another editor's preview")
        << QString() << QStringLiteral("/run/user/1000/larkspire/7-cd/temp.html") << Use::Resource
        << false << QString();
    QTest::newRow("no file: a frame outside the preview folder")
        << QString() << QStringLiteral("/etc/passwd") << Use::Frame << false << QString();
    // An absolute image outside the preview tree still loads with no page folder, as it does with
    // one.
    QTest::newRow("no file: an absolute image still loads")
        << QString() << QStringLiteral("/usr/share/pixmaps/x.png") << Use::Resource << true
        << QStringLiteral("/usr/share/pixmaps/x.png");
}

void PreviewAccessTest::decide()
{
    QFETCH(QString, pageFolder);
    QFETCH(QString, path);
    QFETCH(Use, use);
    QFETCH(bool, allowed);
    QFETCH(QString, loaded);
    // A new PreviewAccess for each row, so no setting from an earlier row carries over.
    PreviewAccess access;
    access.setPreviewFile(kPreview);
    access.setPageFolder(pageFolder);
    const PreviewAccess::Decision d = access.decide(path, use);
    QCOMPARE(d.allowed, allowed);
    // Only allowed rows check where the load ends up; refused rows give an empty "loaded" that is
    // never read.
    if (allowed)
        QCOMPARE(d.path.isEmpty() ? PreviewAccess::normalised(path) : d.path, loaded);
}

void PreviewAccessTest::normalisedFollowsTheBrowser_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("dots") << QStringLiteral("/a/./b/../c") << QStringLiteral("/a/c");
    // Each ".." past the root stays at the root: /a goes to /, and the two further climbs stay
    // there, leaving /x.
    QTest::newRow("above the root") << QStringLiteral("/a/../../../x") << QStringLiteral("/x");
    // Empty segments between doubled slashes are dropped, and so is the trailing slash.
    QTest::newRow("doubled slashes") << QStringLiteral("//a//b/") << QStringLiteral("/a/b");
    QTest::newRow("the root") << QStringLiteral("/..") << QStringLiteral("/");
}

void PreviewAccessTest::normalisedFollowsTheBrowser()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(PreviewAccess::normalised(path), result);
}

void PreviewAccessTest::framesFollowLinksToWhereTheyLead()
{
    // A real folder, because link following can only be seen on disk; it is removed when the test
    // ends.
    QTemporaryDir dir;
    const QString site = dir.path() + QStringLiteral("/site");
    const QString secret = dir.path() + QStringLiteral("/private");
    QVERIFY(QDir().mkpath(site + QStringLiteral("/parts")));
    QVERIFY(QDir().mkpath(secret));
    QFile f(secret + QStringLiteral("/key.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // site/shortcut is a symbolic link to the private folder, so shortcut/key.txt is spelled
    // inside the site but leads outside it.
    QVERIFY(QFile::link(secret, site + QStringLiteral("/shortcut")));

    PreviewAccess access;
    access.setPreviewFile(dir.path() + QStringLiteral("/larkspire/1-a/temp.html"));
    access.setPageFolder(site);
    // Refused because the link leads out of the site, even though the path as spelled is under it.
    QVERIFY(!access.decide(site + QStringLiteral("/shortcut/key.txt"), Use::Frame).allowed);
    // A real folder inside the site is allowed as a frame.
    QVERIFY(access.decide(site + QStringLiteral("/parts"), Use::Frame).allowed);
}

void PreviewAccessTest::existingFilesWinOverClimbsThatNameNone()
{
    // The preview folder and the files share the top of their paths, as under /tmp.
    QTemporaryDir dir;
    const QString site = dir.path() + QStringLiteral("/site");
    const QString other = dir.path() + QStringLiteral("/drive/photo.png");
    QVERIFY(QDir().mkpath(site));
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    PreviewAccess access;
    // The preview file's folder is dir/run/larkspire/1-a, three levels below dir, so the mapped
    // and unmapped spellings of the photo differ.
    access.setPreviewFile(dir.path() + QStringLiteral("/run/larkspire/1-a/temp.html"));
    access.setPageFolder(site);

    // file:///…/drive/photo.png, written out in full, loads from where it says.
    PreviewAccess::Decision d = access.decide(other, Use::Resource);
    // Mapping dir/drive/photo.png would take three climbs and leave the site's tree, but the file
    // exists where it is written, so it loads unchanged, shown by the empty path.
    QVERIFY(d.allowed);
    QCOMPARE(d.path, QString());
    // The page's ../drive/photo.png, as the preview folder resolves it, maps onto the
    // photo; the redirected request is not mapped a second time.
    d = access.decide(dir.path() + QStringLiteral("/run/larkspire/drive/photo.png"), Use::Resource);
    // dir/run/larkspire/drive is one climb from the preview folder; one level above dir/site is
    // dir, so the request maps to dir/drive/photo.png, which exists.
    QCOMPARE(d.path, other);
    // The third argument marks the request as the result of the earlier redirect.
    d = access.decide(d.path, Use::Resource, true);
    QVERIFY(d.allowed);
    QCOMPARE(d.path, QString());
}

// The decisions need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(PreviewAccessTest)
#include "tst_preview_access.moc"
