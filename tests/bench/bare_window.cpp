// The floor of the end-to-end key benchmark: a bare QPlainTextEdit window holding the page,
// started and driven exactly as the editor is.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("Larkspire"));
    QFile page(QCoreApplication::arguments().value(1));
    if (page.open(QIODevice::ReadOnly))
        edit.setPlainText(QString::fromUtf8(page.readAll()));
    edit.resize(703, 493);
    edit.show();
    QTimer::singleShot(0, [] {
        QFile ready(qEnvironmentVariable("LARKSPIRE_READY_FILE"));
        (void)ready.open(QIODevice::WriteOnly);
    });
    return QApplication::exec();
}
