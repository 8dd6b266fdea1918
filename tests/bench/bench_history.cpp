// Benchmarks of the edit history: typing with recording on, and Undo and Redo in a large page.
#include "BenchUtil.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "history/EditHistory.h"
#include "history/EditRecorder.h"
#include "widgets/PlainTextPane.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TestPlatform fakes;
    frmMain window(fakes.platform, dir.filePath(QStringLiteral("preview")));
    window.show();
    PlainTextPane &pane = parts(window).txtWrite();
    SourceEdit &edit = pane.widget();
    const QString page = bench::htmlPage(1024 * 1024);

    // The recorder is off while the page is set and the history cleared, so neither step is
    // recorded. With the caret in the middle, recording is then set to the state being measured.
    auto typeInto = [&](bool recording) {
        parts(window).recorder().setEnabled(false);
        pane.setText(page);
        parts(window).history().ClearHistory();
        pane.setSelStart(pane.length() / 2);
        parts(window).recorder().setEnabled(recording);
    };
    auto type = [&] {
        // Every 50th key (i % 50 == 49) is a space: 200 spaces and 9800 letters in 10000 keys.
        for (int i = 0; i < 10000; ++i)
            QTest::keyClick(&edit, i % 50 == 49 ? Qt::Key_Space : Qt::Key_A);
    };
    std::vector<double> on, off;
    for (int i = 0; i < 3; ++i) {
        // Each of the 3 rounds takes one sample with recording on and one with it off, in turn.
        on.push_back(bench::medianMs(
            1, [&] { typeInto(true); }, type));
        off.push_back(bench::medianMs(
            1, [&] { typeInto(false); }, type));
    }
    std::sort(on.begin(), on.end());
    std::sort(off.begin(), off.end());
    // With three sorted samples, index 1 is the median.
    bench::report("record_typing_1MB", on[1], off[1]);
    // One more recorded run, untimed, counts what the history keeps: the records, and the
    // characters of their added and deleted text summed.
    typeInto(true);
    type();
    qsizetype held = 0;
    for (const auto &r : parts(window).history().undoStack())
        held += r->sAddText.size() + r->sDelText.size();
    std::printf("  records=%lld characters held=%lld for 10000 typed\n",
                qlonglong(parts(window).history().undoStack().size()), qlonglong(held));

    // One record of 100 KB in a 10 MB page: Undo then Redo, against the same two
    // replacements made directly.
    parts(window).recorder().setEnabled(false);
    const QString big = bench::htmlPage(10 * 1024 * 1024);
    pane.setText(big);
    const qsizetype at = big.size() / 2;
    const QString original = big.mid(at, 100 * 1024);
    // The replacement is as long as the text it replaces, so the page's length and the record's
    // start stay valid across Undo and Redo.
    const QString replacement(original.size(), u'x');
    pane.setSelStart(at);
    pane.setSelLength(original.size());
    pane.setSelText(replacement);
    // The record is built by hand to describe the replacement just made with the recorder off. It
    // is pushed onto a cleared history, so the undo stack holds only this record.
    auto r = std::make_shared<EditRecord>();
    r->sAddText = replacement;
    r->sDelText = original;
    r->lStart = at;
    r->ModifyType = EditKind::ReplaceText;
    parts(window).history().ClearHistory();
    parts(window).history().PushUndo(r);
    const auto [ours, floor] = bench::interleavedMs(
        7,
        [&] {
            // Undo then Redo leaves the replacement in place, so every run starts from the same
            // text.
            parts(window).history().Undo(pane);
            parts(window).history().Redo(pane);
        },
        [&] {
            // The floor puts the original back and then the replacement, as the same two direct
            // replacements.
            for (const QString *text : {&original, &replacement}) {
                pane.setSelStart(at);
                pane.setSelLength(text->size());
                pane.setSelText(*text);
            }
        });
    bench::report("undo_10MB", ours, floor);
    return 0;
}
