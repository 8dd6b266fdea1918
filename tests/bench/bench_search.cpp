// Benchmarks of the search engine against plain searches and copies of the same data.
#include "BenchUtil.h"
#include "search/SearchEngine.h"
#include "BufferPane.h"

#include <QCoreApplication>

#include <string_view>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The needle is appended once after the 10 MB page, so both searches below must scan almost
    // the whole text before they reach their only match.
    const QString doc = bench::htmlPage(10 * 1024 * 1024) + QStringLiteral("needle-at-the-end");

    {
        BufferPane pane;
        pane.setText(doc);
        SearchEngine engine;
        engine.InitFromOwner(pane); // the lowered copy of the document
        engine.searchBoxChanged(QStringLiteral("needle-at-the-end"));
        std::optional<qsizetype> found;
        // Each call searches from offset 0. The result is kept so that it can be compared with the
        // plain search's result after the timing.
        const double ours = bench::medianMs(9, [&] { found = engine.FindFrom(0); });
        const QString &lowered = engine.docText();
        // The floor scans the engine's own lowered copy, so it times only the scan and not the
        // lowering. QString's UTF-16 units are read in place as char16_t.
        const std::u16string_view hay(reinterpret_cast<const char16_t *>(lowered.utf16()),
                                      size_t(lowered.size()));
        const std::u16string_view needle(u"needle-at-the-end");
        size_t plain = 0;
        const double floor = bench::medianMs(9, [&] { plain = hay.find(needle); });
        // A mismatch is only printed; both times are still reported. An empty optional never
        // equals the plain result.
        if (found != qsizetype(plain))
            std::printf("findfrom_10MB: results differ\n");
        bench::report("findfrom_10MB", ours, floor);
    }
    {
        // Text made only of 'a' matches the one-letter needle at every position, but with whole
        // word on no match stands alone, so every candidate has to be turned down.
        auto rejectAll = [](qsizetype size) {
            BufferPane pane;
            pane.setText(QString(size, u'a'));
            SearchEngine engine;
            engine.InitFromOwner(pane);
            engine.searchBoxChanged(QStringLiteral("a"));
            engine.wholeWordClicked(true);
            return bench::medianMs(5, [&] { (void)engine.FindFrom(0); });
        };
        // The 2 MB time is reported against the 1 MB time: twice the text should cost about twice
        // the time if each rejection takes constant work.
        bench::report("wholeword_reject_growth", rejectAll(2 * 1024 * 1024),
                      rejectAll(1024 * 1024));
    }
    {
        BufferPane pane;
        pane.setText(doc);
        SearchEngine engine;
        // Only the engine's activation is timed here. The floor below makes one bare copy of the
        // same text, which is the least any copy can cost.
        const double ours = bench::medianMs(9, [&] { engine.InitFromOwner(pane); });
        QString copy;
        const double floor = bench::medianMs(9, [&] {
            // Qt::Uninitialized skips filling the string, so the floor is just the allocation plus
            // the copy.
            copy = QString(doc.size(), Qt::Uninitialized);
            std::copy(doc.cbegin(), doc.cend(), copy.begin());
        });
        bench::report("activation_10MB", ours, floor);
    }
    return 0;
}
