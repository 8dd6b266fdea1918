/*
 * Checks PreviewFile, which keeps a per-editor folder holding temp.html under a shared root
 * folder. The tests check four behaviours: each write replaces the whole file, and a symlink
 * planted at the file's path is replaced rather than followed. The root and editor folders are
 * made owner-only, and write reports failure through its error string. A newly built PreviewFile
 * removes the folders of other editors unless their lock file, named after the folder, is held by
 * a running process.
 */
#include "TestFiles.h"
#include "preview/PreviewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class PreviewFileTest : public QObject
{
    Q_OBJECT
private slots:
    void previewFileReplacesContentsExactly();
    void previewFileNeverWritesThroughAPlantedLink();
    void previewFolderIsPrivate();
    void previewFileInAnUnwritableFolderReportsAnError();
    void foldersOfEndedEditorsAreClearedAtStart();
};

namespace {

// The folder that holds every editor's preview folder.
QString rootOf(const PreviewFile &file)
{
    // The file sits at root/<editor folder>/temp.html, so two steps up from the file reach the
    // root given to the constructor, as previewFileReplacesContentsExactly checks.
    return QFileInfo(QFileInfo(file.path()).absolutePath()).absolutePath();
}

} // namespace

void PreviewFileTest::previewFileReplacesContentsExactly()
{
    QTemporaryDir dir;
    PreviewFile file(dir.path() + QStringLiteral("/larkspire"));
    QCOMPARE(QFileInfo(file.path()).fileName(), QStringLiteral("temp.html"));
    QCOMPARE(rootOf(file), dir.path() + QStringLiteral("/larkspire"));
    QString error;
    // The first text is longer than the second, so a write that only overwrote from the start
    // would leave its tail after "short"; the comparison below catches that.
    QVERIFY(file.write("a much longer first text\r\n", &error));
    QVERIFY(file.write("short", &error));
    QFile f(file.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("short"));
    // An empty write must still leave an empty file, not the previous contents.
    QVERIFY(file.write(QByteArray(), &error));
    QCOMPARE(QFileInfo(file.path()).size(), 0);
    // No temporary files are left beside it.
    QCOMPARE(QFileInfo(file.path()).dir().entryList(QDir::Files).size(), 1);
}

void PreviewFileTest::previewFileNeverWritesThroughAPlantedLink()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/larkspire");
    PreviewFile file(folder);
    const QString victim = dir.path() + QStringLiteral("/victim.txt");
    {
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
    }
    // Plants a symlink at the preview path pointing at victim.txt; a write that opened the path
    // and followed the link would overwrite "precious".
    QVERIFY(QFile::link(victim, file.path()));
    QString error;
    QVERIFY(file.write("<p>page</p>", &error));
    QFile v(victim);
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("precious"));
    // The write replaced the link itself with a regular file.
    QVERIFY(!QFileInfo(file.path()).isSymLink());
}

void PreviewFileTest::previewFolderIsPrivate()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/larkspire");
    QVERIFY(QDir().mkdir(folder));
    // The folder is made wide open first, so the check below shows the constructor tightens an
    // existing folder and does not only create new ones as 0700.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777))); // world-writable
    PreviewFile file(folder);
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the permission bits are compared; 0700 is read, write and search for the owner alone.
    QCOMPARE(st.st_mode & 0777, 0700u);
    QCOMPARE(rootOf(file), folder);
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(file.path()).absolutePath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);

    // A folder that is a link to somewhere else is not used.
    const QString linked = dir.path() + QStringLiteral("/linked");
    QVERIFY(QFile::link(dir.path(), linked));
    // A root that is itself a symlink is not used, so the preview file lands outside the linked
    // path, and writing there must still succeed.
    PreviewFile elsewhere(linked);
    QVERIFY(!elsewhere.path().startsWith(linked));
    QString error;
    QVERIFY(elsewhere.write("x", &error));
}

void PreviewFileTest::previewFileInAnUnwritableFolderReportsAnError()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/larkspire");
    PreviewFile file(folder);
    // Replace the folder by a plain file so nothing can be created in it.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QVERIFY(!file.write("text", &error));
    QVERIFY(!error.isEmpty());
}

void PreviewFileTest::foldersOfEndedEditorsAreClearedAtStart()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/larkspire");
    auto first = std::make_unique<PreviewFile>(root);
    QString error;
    QVERIFY(first->write("first editor", &error));
    const QString firstFolder = QFileInfo(first->path()).absolutePath();

    // An editor in another process, holding its lock while it runs.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/99-other")));
    writeBytes(root + QStringLiteral("/99-other/temp.html"), "other editor");
    // An empty lock file named after the folder marks it as an editor's folder; whether its lock
    // is held decides if the folder survives.
    writeBytes(root + QStringLiteral("/99-other.lock"), QByteArray());
    QProcess other;
    // The flock utility takes an exclusive lock on the file and runs sleep 60 under it, so another
    // process holds the lock for as long as the child lives.
    other.start(QStringLiteral("flock"), {root + QStringLiteral("/99-other.lock"),
                                          QStringLiteral("sleep"), QStringLiteral("60")});
    QVERIFY(other.waitForStarted());
    const QByteArray otherLock = QFile::encodeName(root + QStringLiteral("/99-other.lock"));
    // waitForStarted only means the child was launched; the lambda polls with a non-blocking
    // exclusive flock until that fails, which shows the child now holds the lock before the
    // cleanup below runs.
    QTRY_VERIFY([&] {
        const int fd = ::open(otherLock.constData(), O_RDONLY | O_CLOEXEC);
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }());

    // An editor that ended, and a folder whose lock is gone.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/98-ended/images")));
    writeBytes(root + QStringLiteral("/98-ended/temp.html"), "ended editor");
    // The lock file exists but no process holds it, so this folder and its lock count as ended.
    writeBytes(root + QStringLiteral("/98-ended.lock"), QByteArray());
    // A folder with no lock file at all is removed too.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/97-orphan")));

    // Constructing the second PreviewFile runs the cleanup; write is callable on a const
    // PreviewFile.
    const PreviewFile second(root);
    QVERIFY(second.write("second editor", &error));
    QVERIFY(QFileInfo(second.path()).absolutePath() != firstFolder);
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/98-ended")));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/98-ended.lock")));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/97-orphan")));
    // The other process's locked folder and the first editor's folder, while that object is alive,
    // keep their contents.
    QFile otherFile(root + QStringLiteral("/99-other/temp.html"));
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QCOMPARE(otherFile.readAll(), QByteArray("other editor"));
    QFile firstFile(first->path());
    QVERIFY(firstFile.open(QIODevice::ReadOnly));
    QCOMPARE(firstFile.readAll(), QByteArray("first editor"));

    // An editor's folder stays when it ends, until the next editor starts.
    const QString firstPath = first->path();
    // Destroying a PreviewFile leaves its folder in place; only the next constructor, third,
    // removes it, while second's folder stays as second is still alive.
    first.reset();
    QVERIFY(QFileInfo::exists(firstPath));
    const PreviewFile third(root);
    QVERIFY(!QFileInfo::exists(firstFolder));
    QVERIFY(QFileInfo::exists(second.path()));
    // Ends the flock child, which would otherwise sleep on for up to 60 seconds holding its lock.
    other.kill();
    other.waitForFinished();
}

QTEST_GUILESS_MAIN(PreviewFileTest)
#include "tst_preview_file.moc"
