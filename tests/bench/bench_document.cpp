// Benchmarks of page files: reading, writing and opening a 10 MB page.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "document/PageFile.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString page = bench::htmlPage(10 * 1024 * 1024);
    const QByteArray bytes = page.toUtf8();
    const QString path = dir.filePath(QStringLiteral("page.html"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    // The read floor: a plain open, readAll and UTF-8 decode with no error handling, so a failed
    // open is ignored and gives an empty string. It is also the text source for the bare widget
    // below.
    auto rawRead = [&] {
        QFile f(path);
        (void)f.open(QIODevice::ReadOnly);
        QStringDecoder utf8(QStringDecoder::Utf8);
        return QString(utf8.decode(f.readAll()));
    };

    QString error;
    // PageFile::ReadTextFile and rawRead are handed together to bench::interleavedMs with a count
    // of 9, and the two results it gives are reported as ours and floor.
    const auto [readOurs, readFloor] = bench::interleavedMs(
        9, [&] { (void)PageFile::ReadTextFile(path, &error); }, [&] { (void)rawRead(); });
    bench::report("read_page_10MB", readOurs, readFloor);

    const QString out = dir.filePath(QStringLiteral("out.html"));
    const QString rawOut = dir.filePath(QStringLiteral("raw.html"));
    // Ours is asked for UTF-8 with CRLF line ends from the QString, while the floor writes the
    // UTF-8 bytes made once above. Encoding and line-end work therefore count only against ours.
    const auto [writeOurs, writeFloor] = bench::interleavedMs(
        9,
        [&] { (void)PageFile::WriteTextFile(out, page, CodePage::Utf8, LineEnds::CrLf, &error); },
        [&] {
            QFile f(rawOut);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        });
    bench::report("write_page_10MB", writeOurs, writeFloor);
    // The save file syncs the data to disk before it replaces the old file; against a raw
    // write that does the same, the rest of the cost shows.
    const auto [syncedOurs, syncedFloor] = bench::interleavedMs(
        9,
        [&] { (void)PageFile::WriteTextFile(out, page, CodePage::Utf8, LineEnds::CrLf, &error); },
        [&] {
            QFile f(rawOut);
            // The flush moves Qt's buffer to the descriptor before fsync. The chain of && skips
            // the sync when the open or the write fails, or when the write comes up short.
            if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush())
                ::fsync(f.handle());
        });
    bench::report("write_page_10MB_vs_synced_write", syncedOurs, syncedFloor);

    TestPlatform fakes;
    frmMain window(fakes.platform, dir.filePath(QStringLiteral("preview")));
    window.show();
    // The bare QPlainTextEdit is sized like the window's source pane, so both lay out text at the
    // same width.
    QPlainTextEdit bare;
    bare.resize(parts(window).txtWrite().widget().size());
    bare.show();
    const auto [openOurs, openFloor] = bench::interleavedMs(
        5,
        [&] {
            // The pane is emptied first so that Open raises no question. The fake dialog then
            // returns this path.
            parts(window).txtWrite().setText(QString());
            fakes.dialogs.paths = {path};
            parts(window).document().Open();
            while (parts(window).txtWrite().loading()) // until the whole page is in the widget
                QCoreApplication::processEvents();
        },
        [&] {
            // Clearing first means every run sets the full text into an empty document. The
            // floor's time includes rawRead's own file read.
            bare.setPlainText(QString());
            bare.setPlainText(rawRead());
        });
    bench::report("open_window_10MB", openOurs, openFloor);
    return 0;
}
