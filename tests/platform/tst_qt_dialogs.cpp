// The real Qt dialogs behind the platform interfaces, driven as a user would.
#include "OnModal.h"
#include "platform/CommonDialog.h"
#include "platform/QtCommonDialogs.h"
#include "platform/QtInputBoxes.h"
#include "platform/QtPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the first radio button in dialog whose text matches exactly, or nullptr, so the caller
// can give up cleanly when the dialog lacks it.
QRadioButton *radio(QWidget *dialog, const QString &text)
{
    for (auto *button : dialog->findChildren<QRadioButton *>()) {
        // An exact comparison: a label worded or translated differently matches nothing.
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Brings forward the tab page that holds widget, as a user would to reach it.
void showTabOf(QWidget *dialog, QWidget *widget)
{
    for (auto *tabs : dialog->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Every tab widget whose page contains widget is switched, so nested tab widgets each
            // bring the right page forward.
            if (tabs->widget(i)->isAncestorOf(widget))
                tabs->setCurrentIndex(i);
        }
    }
}

} // namespace

class QtDialogsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printPageRange_data();
    void printPageRange();
    void fileDialogStartFolder_data();
    void fileDialogStartFolder();
    void inputBoxAnswersWhatWasTyped();

private:
    // Lives for the whole test case, so HOME stays valid for every test function and row.
    QTemporaryDir m_home;
};

void QtDialogsTest::initTestCase()
{
    // A home of the test's own, so whether ~/Documents exists is the test's choice.
    QVERIFY(m_home.isValid());
    // Set before any dialog opens, so the file dialog resolves home to the temporary folder;
    // XDG_CONFIG_HOME keeps configuration reads and writes under it as well.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
}

void QtDialogsTest::printPageRange_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("available");
    // 264 and 265 both carry the 0x8 bit the row names, and both expect the page-range choice to
    // be unavailable; 0 carries no bits and expects it to be available.
    QTest::newRow("no page range (0x8), all pages") << 264 << false;
    QTest::newRow("no page range (0x8), selection") << 265 << false;
    QTest::newRow("page range allowed") << 0 << true;
}

void QtDialogsTest::printPageRange()
{
    QFETCH(int, flags);
    QFETCH(bool, available);
    QTemporaryDir dir;
    QtPrinter printer;
    // The printer writes to a PDF in the temporary folder rather than to a device.
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    CommonDialog cd;
    cd.Flags = flags;
    // Results are recorded inside the handler and checked after ShowPrinter returns, because a
    // failing QCOMPARE inside the lambda would only return from the lambda.
    bool found = false;
    bool enabled = false;
    bool chosen = false;
    // The handler is set up before ShowPrinter, which opens the dialog modally and blocks until
    // the handler accepts or rejects it.
    onModal<QPrintDialog>([&](QPrintDialog *dialog) {
        QRadioButton *pagesFrom = radio(dialog, QStringLiteral("Pages from"));
        QRadioButton *printAll = radio(dialog, QStringLiteral("Print all"));
        found = pagesFrom && printAll;
        // Rejecting ends the modal loop, so the failure is reported after ShowPrinter returns
        // instead of hanging.
        if (!found) {
            dialog->reject();
            return;
        }
        showTabOf(dialog, pagesFrom);
        // Every printer in turn: the dialog updates its controls on each change.
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        // The enabled state is read only after the last printer, so a change that resets the
        // controls for any printer is seen.
        for (int i = 0; printers && i < printers->count(); ++i)
            printers->setCurrentIndex(i);
        enabled = pagesFrom->isEnabled();
        // By mouse, then by the arrow keys from "Print all".
        QTest::mouseClick(pagesFrom, Qt::LeftButton);
        // A click on a disabled button leaves it unchecked, so chosen also records whether the
        // choice could be made.
        chosen = pagesFrom->isChecked();
        if (!chosen) {
            // Key presses reach only the active window, so the dialog is activated first; the
            // wait's result is ignored because the presses below are checked by their effect.
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
            printAll->setFocus();
            // Up to four Down presses, stopping once "Pages from" is checked; each goes to
            // whatever has focus now, since focus may move, falling back to "Print all".
            for (int i = 0; i < 4 && !pagesFrom->isChecked(); ++i) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : printAll, Qt::Key_Down);
            }
            chosen = pagesFrom->isChecked();
        }
        // Accepted in every case, so ShowPrinter returns Confirmed and the printer's range
        // reflects what was chosen.
        dialog->accept();
    });
    QCOMPARE(printer.ShowPrinter(cd), Printer::Result::Confirmed);
    QVERIFY2(found, "the dialog has no \"Pages from\" or \"Print all\" choice");
    QCOMPARE(enabled, available);
    QCOMPARE(chosen, available);
    // The printer holds a page range only when the choice was both enabled and selected.
    QCOMPARE(printer.printer().printRange() == QPrinter::PageRange, available);
}

void QtDialogsTest::fileDialogStartFolder_data()
{
    QTest::addColumn<QString>("initDir");
    QTest::addColumn<QString>("made");     // a folder under home made before the dialog opens
    QTest::addColumn<QString>("expected"); // under home
    QTest::addColumn<bool>("save");

    // Every case runs twice, once through the Open dialog and once through the Save dialog.
    for (bool save : {false, true}) {
        const char *mode = save ? "Save" : "Open";
        // Both the lowercase and uppercase forms are given unchanged (see below); an empty
        // expected folder means home itself.
        QTest::addRow("%s: My Documents missing: home", mode)
            << "c:/My Documents" << QString() << "" << save;
        // With ~/Documents present, a "My Documents" start folder opens there.
        QTest::addRow("%s: My Documents there", mode) << "C:\\My Documents"
                                                      << "Documents"
                                                      << "Documents" << save;
        QTest::addRow("%s: a folder that is not there: home", mode)
            << "missing/Sub" << QString() << "" << save;
        // .profile exists as a file, so it cannot be a start folder and the dialog falls back to
        // home.
        QTest::addRow("%s: a file, not a folder: home", mode) << ".profile"
                                                              << ".profile" // made as a file
                                                              << "" << save;
        QTest::addRow("%s: a folder that is there", mode) << "site"
                                                          << "site"
                                                          << "site" << save;
    }
}

void QtDialogsTest::fileDialogStartFolder()
{
    QFETCH(QString, initDir);
    QFETCH(QString, made);
    QFETCH(QString, expected);
    QFETCH(bool, save);
    QDir home(m_home.path());
    // ~/Documents is removed for every row, so only the row that makes it has it; the rows share
    // one home.
    QDir(home.filePath(QStringLiteral("Documents"))).removeRecursively();
    // .profile is created as an empty file, not a folder; every other non-empty name is made as a
    // folder.
    if (made == QStringLiteral(".profile")) {
        QFile file(home.filePath(made));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (!made.isEmpty()) {
        QVERIFY(home.mkpath(made));
    }
    CommonDialog cd;
    cd.InitDir =
        initDir.startsWith(u'c') || initDir.startsWith(u'C') ? initDir : home.filePath(initDir);
    QString folder;
    // A placeholder, so a dialog without a name box fails the comparison with the empty string
    // below.
    QString name = QStringLiteral("<no name box>");
    onModal<QFileDialog>([&](QFileDialog *dialog) {
        // The folder is read as the dialog opens, before it is rejected.
        folder = dialog->directory().absolutePath();
        if (auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name = box->text();
        // Rejecting makes ShowSave and ShowOpen return no file, which is checked next.
        dialog->reject();
    });
    QtCommonDialogs dialogs;
    QCOMPARE(save ? dialogs.ShowSave(cd) : dialogs.ShowOpen(cd), std::nullopt);
    // cleanPath makes an empty expected folder compare equal to the home path itself.
    QCOMPARE(folder, QDir::cleanPath(home.filePath(expected)));
    QCOMPARE(name, QString());
}

void QtDialogsTest::inputBoxAnswersWhatWasTyped()
{
    QtInputBoxes qtBoxes;
    // Calls ask through the InputBoxes base rather than the Qt class.
    InputBoxes &boxes = qtBoxes;
    QString shownPrompt;
    QString shownText;
    onModal<QInputDialog>([&](QInputDialog *box) {
        // The prompt and starting text are recorded before the handler types over them.
        shownPrompt = box->labelText();
        shownText = box->textValue();
        box->setTextValue(QStringLiteral("12:5"));
        box->accept();
    });
    // The third argument is the starting text, shown in the box, as the comparison with "3"
    // confirms.
    QCOMPARE(boxes.ask(QStringLiteral("Line:"), QStringLiteral("Go"), QStringLiteral("3")),
             std::optional<QString>(QStringLiteral("12:5")));
    QCOMPARE(shownPrompt, QStringLiteral("Line:"));
    QCOMPARE(shownText, QStringLiteral("3"));

    // Text is typed and then cancelled: ask must report no answer, not the typed text.
    onModal<QInputDialog>([](QInputDialog *box) {
        box->setTextValue(QStringLiteral("typed, then cancelled"));
        box->reject();
    });
    QCOMPARE(boxes.ask(QStringLiteral("Line:"), QStringLiteral("Go")), std::nullopt);
}

// Dialogs are widgets, so this test needs a full QApplication.
QTEST_MAIN(QtDialogsTest)
#include "tst_qt_dialogs.moc"
