// The edit history as a user meets it: keys typed into the real source pane, the window's
// commands and its Ctrl+Z and Ctrl+Y, checked against what each Undo and Redo would give.
#include "EditingWindow.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "document/BlankPage.h"
#include "document/PageFile.h"
#include "text/Page.h"
#include "history/EditHistory.h"

#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using Answer = MessageBoxes::Answer;

namespace {

void undoKey(EditingWindow &w)
{
    QTest::keyClick(&w.edit(), Qt::Key_Z, Qt::ControlModifier);
}

void redoKey(EditingWindow &w)
{
    QTest::keyClick(&w.edit(), Qt::Key_Y, Qt::ControlModifier);
}

bool betweenCrAndLf(const QString &text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at - 1) == u'\r' && text.at(at) == u'\n';
}

// What the user sees of the document: its text and which file it is.
struct Seen
{
    QString text;
    QString file;
    friend bool operator==(const Seen &, const Seen &) = default;
};

// The history as a user would describe it: each step is the page before and after it; a
// run of typing is one step while it goes on.
struct Model
{
    enum class Run
    {
        None,
        Insert, // typing: the next character at runAt grows the step
        Delete, // removing the character just before runAt, or at it, grows the step
    };
    struct Step
    {
        Seen before;
        Seen after;
    };
    Seen page;
    QList<Step> undo;
    QList<Step> redo;
    qsizetype limit = 0;
    Run run = Run::None;
    qsizetype runAt = 0;
    // What the session went through, so a seed that misses a case is seen.
    int afterPartialUndo = 0;
    int grown = 0;
    int identitiesUndone = 0;

    // A change of the page: grows the open step or makes a new one. Returns nothing; a
    // change that changes nothing is no step at all and leaves the run as it was.
    void change(const Seen &after, bool grows, Run nextRun, qsizetype nextAt)
    {
        if (after == page)
            return;
        afterPartialUndo += !undo.isEmpty() && !redo.isEmpty();
        redo.clear();
        if (grows && !undo.isEmpty()) {
            undo.last().after = after;
            ++grown;
        } else {
            if (undo.size() == limit)
                undo.removeFirst();
            undo.append({page, after});
        }
        page = after;
        run = nextRun;
        runAt = nextAt;
    }
    // Backspace or Delete: the recorder sees the characters go, not the key, so a removal
    // that touches the run's place from either side grows it.
    void remove(qsizetype from, qsizetype length, bool lineBreak)
    {
        const bool before = run == Run::Delete && from + length == runAt;
        const bool grows = !lineBreak && (before || (run == Run::Delete && from == runAt));
        change({QString(page.text).remove(from, length), page.file}, grows,
               lineBreak ? Run::None : Run::Delete, from);
    }
    void doUndo()
    {
        if (undo.isEmpty())
            return;
        redo.append(undo.takeLast());
        identitiesUndone += redo.last().before.file != page.file;
        page = redo.last().before;
        run = Run::None;
    }
    void doRedo()
    {
        if (redo.isEmpty())
            return;
        undo.append(redo.takeLast());
        page = undo.last().after;
        run = Run::None;
    }
};

QString shown(const Seen &page)
{
    return QStringLiteral("\"%1\" [%2]")
        .arg(QString(page.text).replace(QStringLiteral("\r\n"), QStringLiteral("|")),
             page.file.section(u'/', -1));
}

// The page an edit record would give, applied to the text; empty with a reason when the
// record does not fit the text.
Seen applied(const Seen &current, const EditRecord &r, bool undo, QString *error)
{
    const QString &now = undo ? r.sAddText : r.sDelText;
    const QString &then = undo ? r.sDelText : r.sAddText;
    if (current.text.mid(r.lStart, now.size()) != now) {
        *error = QStringLiteral("record at %1 does not fit the text").arg(r.lStart);
        return {};
    }
    Seen out{QString(current.text).replace(r.lStart, now.size(), then), current.file};
    const std::optional<PageIdentity> &identity = undo ? r.identityBefore : r.identityAfter;
    if (identity)
        out.file = identity->fileName;
    return out;
}

// Where the window parts from the model: the page, the sizes of both stacks, and what
// Undo and Redo would give; empty when they agree.
QString mismatch(const Model &model, const EditHistory &history, const Seen &now)
{
    if (now != model.page)
        return QStringLiteral("the page is %1, expected %2").arg(shown(now), shown(model.page));
    if (history.undoStack().size() != model.undo.size() ||
        history.redoStack().size() != model.redo.size())
        return QStringLiteral("%1 undo and %2 redo steps, expected %3 and %4")
            .arg(history.undoStack().size())
            .arg(history.redoStack().size())
            .arg(model.undo.size())
            .arg(model.redo.size());
    for (bool undo : {true, false}) {
        const UndoStack &stack = undo ? history.undoStack() : history.redoStack();
        if (stack.isEmpty())
            continue;
        QString error;
        const Seen would = applied(now, *stack.last(), undo, &error);
        const Seen expected = undo ? model.undo.last().before : model.redo.last().after;
        const QString command = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
        if (!error.isEmpty())
            return command + QStringLiteral(": ") + error;
        if (would != expected)
            return QStringLiteral("%1 would give %2, expected %3")
                .arg(command, shown(would), shown(expected));
    }
    return QString();
}

} // namespace

class HistoryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void editsThatChangeNothingRecordNothing_data();
    void editsThatChangeNothingRecordNothing();
    void typingRunEndsAtUndoRedoAndOtherEdits();
    void typingOverASelectionIsOneStep();
    void randomSessionFollowsTheModel_data();
    void randomSessionFollowsTheModel();
};

void HistoryWindowTest::editsThatChangeNothingRecordNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("command");
    QTest::newRow("paste of an empty clipboard") << "abc"
                                                 << "paste empty";
    QTest::newRow("copy, then paste, with nothing selected") << "abc"
                                                             << "copy paste";
    QTest::newRow("paste of the selected text over itself") << "abc"
                                                            << "paste same";
    QTest::newRow("Clear HTML of an empty page") << ""
                                                 << "clear";
}

void HistoryWindowTest::editsThatChangeNothingRecordNothing()
{
    QFETCH(QString, page);
    QFETCH(QString, command);
    EditingWindow w(page);
    // An edit undone: the redo stack holds it.
    parts(w.main).txtWrite().setSelStart(page.size());
    QTest::keyClicks(&w.edit(), QStringLiteral("d"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), page);
    QCOMPARE(parts(w.main).history().redoStack().size(), 1);

    if (command == QStringLiteral("paste empty")) {
        w.clipboard.contents.clear();
        QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
    } else if (command == QStringLiteral("copy paste")) {
        w.clipboard.contents = QStringLiteral("kept?");
        QTest::keyClick(&w.edit(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(w.messages.texts(), QStringList{"You have not selected any text."});
        QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
    } else if (command == QStringLiteral("paste same")) {
        parts(w.main).txtWrite().setSelStart(1);
        parts(w.main).txtWrite().setSelLength(2);
        w.clipboard.contents = QStringLiteral("bc");
        QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
    } else {
        w.messages.answers = {Answer::No}; // "Save your file?"
        parts(w.main).clear_html()->click();
        QVERIFY(w.messages.answers.isEmpty());
    }
    QCOMPARE(parts(w.main).txtWrite().text(), page);
    QVERIFY(parts(w.main).history().undoStack().isEmpty());
    QCOMPARE(parts(w.main).history().redoStack().size(), 1);
    redoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), page + u'd');
}

void HistoryWindowTest::typingRunEndsAtUndoRedoAndOtherEdits()
{
    EditingWindow w;
    // "abc" at the end, "x" at the start, Ctrl+Z, "d" at the end: Ctrl+Z takes "d" only.
    QTest::keyClicks(&w.edit(), QStringLiteral("abc"));
    QTest::keyClick(&w.edit(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(&w.edit(), QStringLiteral("x"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abc"));
    QTest::keyClick(&w.edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&w.edit(), QStringLiteral("d"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abc"));

    // A Redo ends the run too.
    redoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abcd"));
    QTest::keyClicks(&w.edit(), QStringLiteral("e"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abcd"));

    // So does any other edit, a paste at the caret.
    w.clipboard.contents = QStringLiteral("P");
    QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&w.edit(), QStringLiteral("f"));
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abcdPf"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abcdP"));
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("abcd"));
}

void HistoryWindowTest::typingOverASelectionIsOneStep()
{
    EditingWindow w(QStringLiteral("one two"));
    parts(w.main).txtWrite().setSelStart(4);
    QTest::keyClick(&w.edit(), Qt::Key_End, Qt::ShiftModifier); // "two" selected
    QTest::keyClicks(&w.edit(), QStringLiteral("TWO"));
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("one TWO"));
    QCOMPARE(parts(w.main).history().undoStack().size(), 1);
    undoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("one two"));
    redoKey(w);
    QCOMPARE(parts(w.main).txtWrite().text(), QStringLiteral("one TWO"));
}

void HistoryWindowTest::randomSessionFollowsTheModel_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("limit");
    QTest::newRow("seed 1, limit 100") << 1u << 100;
    QTest::newRow("seed 2, limit 8: the oldest steps go") << 2u << 8;
    QTest::newRow("seed 3, limit 100") << 3u << 100;
}

void HistoryWindowTest::randomSessionFollowsTheModel()
{
    QFETCH(quint32, seed);
    QFETCH(int, limit);
    const QString first = QStringLiteral("<p>start</p>\r\n");
    EditingWindow w(first);
    parts(w.main).history().setUndoLimit(limit);
    // The model types as a plain editor does: no end tags added, no list taking Return.
    parts(w.main).actions().typingHelp->trigger();
    // Files to open: two pages, one of them the page the session starts with.
    QList<Seen> files;
    for (const char *body : {"<p>one</p>\r\n<p>more</p>\r\n", "<p>start</p>\r\n"}) {
        const QString path = w.dir.filePath(QStringLiteral("page%1.html").arg(files.size()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        QString error;
        const auto read = PageFile::ReadTextFile(path, &error);
        QVERIFY2(read, qPrintable(error));
        files.append({read->text, path});
    }
    Model model;
    model.page = {first, QString()};
    model.limit = limit;
    QRandomGenerator rng(seed);
    auto pane = [&]() -> SourcePane & { return parts(w.main).txtWrite(); };
    // A caret or selection end the pane can hold: never between CR and LF.
    auto anyPlace = [&] {
        const QString &text = model.page.text;
        qsizetype at = rng.bounded(int(text.size()) + 1);
        return betweenCrAndLf(text, at) ? at - 1 : at;
    };
    auto answerNo = [&] { w.messages.answers = {Answer::No}; };
    QString last;
    int noOpsKeepingRedo = 0;
    for (int step = 0; step < 1200; ++step) {
        const QString &text = model.page.text;
        if (rng.bounded(2))
            pane().setSelStart(anyPlace());
        const qsizetype caret = pane().selStart();
        const int choice = int(rng.bounded(100));
        QString did;
        if (choice < 30) { // typing
            const QString chars =
                QString(QChar(char16_t(u'a' + rng.bounded(26)))).repeated(1 + rng.bounded(3));
            did = QStringLiteral("type %1 at %2").arg(chars).arg(caret);
            QTest::keyClicks(&w.edit(), chars);
            for (qsizetype i = 0; i < chars.size(); ++i) {
                const qsizetype at = caret + i;
                const bool grows = model.run == Model::Run::Insert && model.runAt == at;
                model.change({QString(model.page.text).insert(at, chars.at(i)), model.page.file},
                             grows, Model::Run::Insert, at + 1);
            }
        } else if (choice < 35) { // a line break: a step of its own
            did = QStringLiteral("Return at %1").arg(caret);
            QTest::keyClick(&w.edit(), Qt::Key_Return);
            model.change({QString(text).insert(caret, QStringLiteral("\r\n")), model.page.file},
                         false, Model::Run::None, 0);
        } else if (choice < 47) { // Backspace
            did = QStringLiteral("Backspace at %1").arg(caret);
            QTest::keyClick(&w.edit(), Qt::Key_Backspace);
            if (caret > 0) {
                const bool lineBreak =
                    text.at(caret - 1) == u'\n' && caret > 1 && text.at(caret - 2) == u'\r';
                const qsizetype from = caret - (lineBreak ? 2 : 1);
                model.remove(from, caret - from, lineBreak);
            }
        } else if (choice < 55) { // Delete
            did = QStringLiteral("Delete at %1").arg(caret);
            QTest::keyClick(&w.edit(), Qt::Key_Delete);
            if (caret < text.size()) {
                const bool lineBreak = text.at(caret) == u'\r' && caret + 1 < text.size() &&
                                       text.at(caret + 1) == u'\n';
                model.remove(caret, lineBreak ? 2 : 1, lineBreak);
            }
        } else if (choice < 68) {
            did = QStringLiteral("Ctrl+Z");
            undoKey(w);
            model.doUndo();
        } else if (choice < 76) {
            did = QStringLiteral("Ctrl+Y");
            redoKey(w);
            model.doRedo();
        } else if (choice < 80) { // typing over a selection
            const qsizetype a = anyPlace();
            const qsizetype b = anyPlace();
            if (a == b)
                continue;
            const qsizetype from = qMin(a, b);
            const qsizetype length = qMax(a, b) - from;
            pane().setSelStart(from);
            pane().setSelLength(length);
            did = QStringLiteral("type XY over %1+%2").arg(from).arg(length);
            const QString removed = text.mid(from, length);
            const bool breaks = removed.contains(u'\r') || removed.contains(u'\n');
            QTest::keyClicks(&w.edit(), QStringLiteral("XY"));
            model.change(
                {QString(text).replace(from, length, QStringLiteral("X")), model.page.file}, false,
                breaks ? Model::Run::None : Model::Run::Insert, from + 1);
            model.change({QString(model.page.text).insert(from + 1, u'Y'), model.page.file},
                         model.run == Model::Run::Insert, Model::Run::Insert, from + 2);
        } else if (choice < 84) { // Paste of a few letters, or Cut of a selection
            if (rng.bounded(2)) {
                did = QStringLiteral("paste PQ at %1").arg(caret);
                w.clipboard.contents = QStringLiteral("PQ");
                QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
                model.change({QString(text).insert(caret, QStringLiteral("PQ")), model.page.file},
                             false, Model::Run::None, 0);
            } else {
                const qsizetype to = anyPlace();
                const qsizetype from = qMin(caret, to);
                pane().setSelStart(from);
                pane().setSelLength(qMax(caret, to) - from);
                did = QStringLiteral("cut %1+%2").arg(from).arg(qMax(caret, to) - from);
                QTest::keyClick(&w.edit(), Qt::Key_X, Qt::ControlModifier);
                w.messages.shown.clear(); // "You have not selected any text." for an empty one
                model.change({QString(text).remove(from, qMax(caret, to) - from), model.page.file},
                             false, Model::Run::None, 0);
            }
        } else if (choice < 88) { // File > New, not saving the page
            did = QStringLiteral("New");
            answerNo();
            parts(w.main).actions().newPage->trigger();
            if (text != sBlankPage())
                model.change({sBlankPage(), QString()}, false, Model::Run::None, 0);
        } else if (choice < 92) { // File > Open, not saving the page
            const Seen file = files.at(rng.bounded(int(files.size())));
            did = QStringLiteral("Open %1").arg(file.file);
            answerNo();
            w.dialogs.paths = {file.file};
            parts(w.main).actions().open->trigger();
            model.change(file, false, Model::Run::None, 0);
        } else { // commands that change nothing
            const bool redoWaiting = !model.redo.isEmpty();
            switch (rng.bounded(4)) {
            case 0:
                did = QStringLiteral("paste of an empty clipboard");
                w.clipboard.contents.clear();
                QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
                break;
            case 1:
                did = QStringLiteral("copy and paste with nothing selected");
                QTest::keyClick(&w.edit(), Qt::Key_C, Qt::ControlModifier);
                QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
                w.messages.shown.clear();
                break;
            case 2: { // the selected text pasted over itself
                const qsizetype to = anyPlace();
                pane().setSelStart(qMin(caret, to));
                pane().setSelLength(qAbs(caret - to));
                did = QStringLiteral("paste %1+%2 over itself")
                          .arg(qMin(caret, to))
                          .arg(qAbs(caret - to));
                w.clipboard.contents = pane().selText();
                QTest::keyClick(&w.edit(), Qt::Key_V, Qt::ControlModifier);
                break;
            }
            default: // Clear HTML: changes nothing on an empty page
                did = QStringLiteral("Clear HTML");
                answerNo();
                parts(w.main).clear_html()->click();
                model.change({QString(), model.page.file}, false, Model::Run::None, 0);
                break;
            }
            noOpsKeepingRedo += redoWaiting && !model.redo.isEmpty();
        }
        w.messages.answers.clear();
        const QString where = QStringLiteral("step %1 (%2), after %3").arg(step).arg(did, last);
        last = did;

        const Seen now{pane().text(), parts(w.main).page().identity().fileName};
        const QString problem = mismatch(model, parts(w.main).history(), now);
        QVERIFY2(problem.isEmpty(), qPrintable(where + QStringLiteral(": ") + problem));
    }
    qInfo("%d edits after a partial Undo, %d grown runs, %d identities undone, %d commands "
          "changing nothing with a redo step waiting",
          model.afterPartialUndo, model.grown, model.identitiesUndone, noOpsKeepingRedo);
    QVERIFY(model.afterPartialUndo >= 20 && model.grown >= 50 && model.identitiesUndone >= 5 &&
            noOpsKeepingRedo >= 5);
}

QTEST_MAIN(HistoryWindowTest)
#include "tst_history_window.moc"
