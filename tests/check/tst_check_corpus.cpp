// The parse errors the checks count, held against the html5lib tree-construction cases:
// for each case that is not a fragment, the number of errors it expects. The cases are read
// where they stand beside the project; without them the test skips.
#include "check/PageCheck.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include <algorithm>

class CheckCorpusTest : public QObject
{
    Q_OBJECT
private slots:
    void errorCountsAgree();
};

namespace {
struct Case
{
    QString file;
    int number = 0; // from 1 within its file
    QString data;
    int errors = 0;    // lines under #errors
    int newErrors = 0; // lines under #new-errors
};

QList<Case> readCases(const QDir &dir)
{
    QList<Case> cases;
    for (const QString &name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        int number = 0;
        for (qsizetype i = 0; i < lines.size();) {
            if (lines[i] != u"#data") {
                ++i;
                continue;
            }
            Case c{name, ++number, {}, 0, 0};
            QStringList data;
            for (++i; i < lines.size() && !lines[i].startsWith(u'#'); ++i)
                data << lines[i];
            c.data = data.join(u'\n'); // the case's last newline is not part of it
            bool fragment = false;
            QString section;
            for (; i < lines.size() && lines[i] != u"#data"; ++i) {
                if (lines[i].startsWith(u'#')) {
                    section = lines[i];
                    fragment = fragment || section == u"#document-fragment";
                } else if (!lines[i].isEmpty() && section == u"#errors") {
                    ++c.errors;
                } else if (!lines[i].isEmpty() && section == u"#new-errors") {
                    ++c.newErrors;
                }
            }
            if (!fragment)
                cases.append(c);
        }
    }
    return cases;
}
} // namespace

void CheckCorpusTest::errorCountsAgree()
{
    const QDir dir(QStringLiteral(LARKSPIRE_CORPUS));
    if (!dir.exists())
        QSKIP(qPrintable(QStringLiteral("the parsing cases are not at %1").arg(dir.path())));
    const QList<Case> cases = readCases(dir);
    QVERIFY2(cases.size() > 800, qPrintable(QString::number(cases.size())));

    // Two counts: the cases' README counts #errors and #new-errors together; #new-errors
    // mostly restates in the standard's current codes a tokenizer error #errors already
    // lists, so #errors alone is the count of distinct errors.
    int bothAgree = 0, errorsAgree = 0;
    QMap<QString, int> misses; // "file: too many|too few" -> cases
    for (const Case &c : cases) {
        const int found = int(PageCheck::parseErrors(c.data).size());
        bothAgree += found == c.errors + c.newErrors;
        if (found == c.errors)
            ++errorsAgree;
        else
            ++misses[c.file + (found > c.errors ? QStringLiteral(": too many") : QStringLiteral(": too few"))];
    }
    const double both = double(bothAgree) / cases.size();
    const double errorsOnly = double(errorsAgree) / cases.size();
    qInfo("%d cases: the count agrees with #errors + #new-errors in %d (%.1f%%), with #errors "
          "in %d (%.1f%%)",
          int(cases.size()), bothAgree, 100 * both, errorsAgree, 100 * errorsOnly);
    for (auto it = misses.cbegin(); it != misses.cend(); ++it)
        qInfo("  %s: %d", qPrintable(it.key()), it.value());

    // What the checks reach today (gumbo 0.10.1, with the end of the page counted once or
    // once for each <template> open, and the stray end tags of formatting elements and the
    // text moved out of tables that gumbo leaves untold): a fall below is a fault.
    QVERIFY2(errorsOnly >= 0.89, qPrintable(QString::number(errorsOnly)));
    QVERIFY2(both >= 0.72, qPrintable(QString::number(both)));
    // A check that tells each error once cannot agree with both counts where #new-errors
    // restates errors of #errors: it can agree in the cases without #new-errors at most.
    const auto restated = std::count_if(cases.cbegin(), cases.cend(),
                                        [](const Case &c) { return c.newErrors > 0; });
    qInfo("%d cases have #new-errors: at most %.1f%% can agree with both counts",
          int(restated), 100.0 * double(cases.size() - restated) / cases.size());
    QEXPECT_FAIL("", "each error is told once, not again as #new-errors restates it; gumbo "
                     "0.10.1 also misses errors the standard has added since",
                 Continue);
    QVERIFY2(both >= 0.90, qPrintable(QString::number(both)));
}

QTEST_GUILESS_MAIN(CheckCorpusTest)
#include "tst_check_corpus.moc"
