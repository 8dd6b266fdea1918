// The page's problems in the real window: marks under each problem that move with the text
// and are replaced by the next check, the count, F8 and Shift+F8, and the list.
#include "EditingWindow.h"
#include "WindowParts.h"
#include "check/CheckTexts.h"
#include "check/ProblemChecker.h"

#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

class ProblemMarksTest : public QObject
{
    Q_OBJECT
private slots:
    void marksMoveWithEditsAndTheNextCheckReplacesThem();
    void f8AndShiftF8WrapRound();
    void theListPutsTheCaretOnTheChosenProblem();
};

namespace {
const QString kPage = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"en\"><title>t</title>\r\n"
                                     "<p>a</span></p>\r\n<p>b</div></p>\r\n");
const qsizetype kSpan = kPage.indexOf(u"</span>");
const qsizetype kDiv = kPage.indexOf(u"</div>");

// The window with page in it, once its first check has ended.
struct CheckedWindow : EditingWindow
{
    explicit CheckedWindow(const QString &page) : EditingWindow(page)
    {
        if (!checked().count())
            (void)spy.wait(5000);
    }
    ProblemChecker &checker() { return *main.findChild<ProblemChecker *>(); }
    QSignalSpy &checked() { return spy; }
    QSignalSpy spy{main.findChild<ProblemChecker *>(), &ProblemChecker::checked};
    QAction &action(const char *name) { return *control<QAction>(&main, name); }
    // Each mark as "<underline colour name> <the text it marks>".
    QStringList marks()
    {
        QStringList out;
        for (const QTextEdit::ExtraSelection &m : edit().problemMarks())
            out << m.format.underlineColor().name() + u' ' + m.cursor.selectedText();
        return out;
    }
    QString selection() { return parts(main).txtWrite().selText(); }
};
} // namespace

void ProblemMarksTest::marksMoveWithEditsAndTheNextCheckReplacesThem()
{
    CheckedWindow w(kPage);
    QTRY_COMPARE(w.marks(), (QStringList{"#e01b24 </span>", "#e01b24 </div>"}));
    QCOMPARE(control<QToolButton>(&w.main, "problemCount")->text(), CheckTexts::problemCount(2, 0));

    // The margin marks the lines that have a problem, in the problem's colour.
    const auto marginHas = [&](int line, const QColor &colour) {
        const QImage shot = w.edit().grab().toImage();
        QTextCursor at(w.edit().document()->findBlockByNumber(line - 1));
        const int y = w.edit().viewport()->mapTo(&w.edit(), w.edit().cursorRect(at).center()).y();
        for (int x = 0; x < 12; ++x)
            for (int dy = -3; dy <= 3; ++dy)
                if (shot.pixelColor(x, y + dy) == colour)
                    return true;
        return false;
    };
    QVERIFY(marginHas(3, QColor("#e01b24")));
    QVERIFY(!marginHas(2, QColor("#e01b24")));

    // The message of the problem under the mouse is its tooltip.
    const QRect at = w.edit().cursorRect(w.edit().problemMarks().first().cursor);
    QHelpEvent help(QEvent::ToolTip, at.center() + QPoint(2, 0),
                    w.edit().viewport()->mapToGlobal(at.center()));
    QApplication::sendEvent(w.edit().viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), CheckTexts::strayEndTag("span"));

    // Typed before them, the marks move with their text at once, before any check.
    w.checked().clear();
    PlainTextPane &pane = parts(w.main).txtWrite();
    pane.setSelStart(kSpan);
    QTest::keyClicks(&w.edit(), "<br>");
    QCOMPARE(w.checked().count(), 0);
    QCOMPARE(w.marks(), (QStringList{"#e01b24 </span>", "#e01b24 </div>"}));
    QCOMPARE(w.edit().problemMarks().first().cursor.selectionStart(),
             w.edit().textCursor().position());

    // The next check replaces them: with the stray </span> deleted, only </div> is left.
    QVERIFY(w.checked().wait(5000));
    pane.setSelLength(7);
    QCOMPARE(pane.selText(), QStringLiteral("</span>"));
    QTest::keyClick(&w.edit(), Qt::Key_Delete);
    QCOMPARE(w.marks(), (QStringList{"#e01b24 ", "#e01b24 </div>"}));
    QVERIFY(w.checked().wait(5000));
    QCOMPARE(w.marks(), (QStringList{"#e01b24 </div>"}));
    QCOMPARE(control<QToolButton>(&w.main, "problemCount")->text(), CheckTexts::problemCount(1, 0));
}

void ProblemMarksTest::f8AndShiftF8WrapRound()
{
    CheckedWindow w(kPage);
    QTRY_COMPARE(w.marks().size(), 2);
    PlainTextPane &pane = parts(w.main).txtWrite();
    pane.setSelStart(0);
    const auto key = [&](Qt::KeyboardModifiers mods) { QTest::keyClick(&w.edit(), Qt::Key_F8, mods); };
    key(Qt::NoModifier);
    QCOMPARE(pane.selStart(), kSpan);
    QCOMPARE(w.selection(), QStringLiteral("</span>"));
    key(Qt::NoModifier);
    QCOMPARE(w.selection(), QStringLiteral("</div>"));
    key(Qt::NoModifier); // wraps round to the first
    QCOMPARE(pane.selStart(), kSpan);
    key(Qt::ShiftModifier); // and back, round to the last
    QCOMPARE(pane.selStart(), kDiv);
    QCOMPARE(w.selection(), QStringLiteral("</div>"));
    key(Qt::ShiftModifier);
    QCOMPARE(pane.selStart(), kSpan);
}

void ProblemMarksTest::theListPutsTheCaretOnTheChosenProblem()
{
    CheckedWindow w(kPage);
    QTRY_COMPARE(w.marks().size(), 2);
    w.action("problemList").trigger();
    auto *list = w.main.findChild<QDialog *>(QStringLiteral("problemList"));
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QVERIFY(!list->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    auto *tree = list->findChild<QTreeWidget *>();
    QCOMPARE(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem *second = tree->topLevelItem(1);
    QCOMPARE(second->text(0), QStringLiteral("4:5"));
    QCOMPARE(second->text(1), CheckTexts::error());
    QCOMPARE(second->text(2), CheckTexts::strayEndTag("div"));

    emit tree->itemActivated(tree->topLevelItem(1), 0);
    QCOMPARE(parts(w.main).txtWrite().selStart(), kDiv);
    QCOMPARE(w.selection(), QStringLiteral("</div>"));
    // The count's button opens the same list.
    list->close();
    QTRY_VERIFY(!w.main.findChild<QDialog *>(QStringLiteral("problemList")));
    control<QToolButton>(&w.main, "problemCount")->click();
    QTRY_VERIFY(w.main.findChild<QDialog *>(QStringLiteral("problemList")));
}

QTEST_MAIN(ProblemMarksTest)
#include "tst_problem_marks.moc"
