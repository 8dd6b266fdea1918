#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

// A disk that fills up: the test runs one of its own functions again in a private mount
// namespace (unshare -m), where that function may mount a tiny tmpfs without touching the
// machine's mounts.
namespace SmallDisk {

inline constexpr char childVariable[] = "LARKSPIRE_SMALL_DISK_CHILD";

// True inside the namespace; the function named to run() checks this and skips otherwise.
inline bool inNamespace()
{
    return !qEnvironmentVariableIsEmpty(childVariable);
}

struct Outcome
{
    enum Kind { Passed, Skipped, Failed } kind;
    QByteArray output;
};

inline Outcome run(const char *testFunction)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QCoreApplication::applicationFilePath(), QString::fromLatin1(testFunction)});
    if (!child.waitForFinished(60000))
        return {Outcome::Failed, "the child test did not finish in 60 s"};
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    if (out.contains("SKIP") || (child.exitCode() != 0 && out.contains("unshare")))
        return {Outcome::Skipped, out.right(300)};
    return {child.exitCode() == 0 ? Outcome::Passed : Outcome::Failed, out};
}

// Mounts a tmpfs of the given size (for example "64k") over path; false where not allowed.
inline bool mount(const QString &path, const QString &size)
{
    return QProcess::execute(QStringLiteral("mount"),
                             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                              QStringLiteral("size=") + size, QStringLiteral("tmpfs"), path}) == 0;
}

inline void unmount(const QString &path)
{
    QProcess::execute(QStringLiteral("umount"), {path});
}

} // namespace SmallDisk

// Runs testFunction in its own namespace and passes, skips or fails with it.
#define RUN_ON_SMALL_DISK(testFunction)                                                            \
    do {                                                                                           \
        const SmallDisk::Outcome outcome = SmallDisk::run(testFunction);                           \
        if (outcome.kind == SmallDisk::Outcome::Skipped)                                           \
            QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") +                 \
                             QString::fromLocal8Bit(outcome.output)));                             \
        QVERIFY2(outcome.kind == SmallDisk::Outcome::Passed, outcome.output.constData());          \
    } while (false)
