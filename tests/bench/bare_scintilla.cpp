// The other editor engine measured as the end-to-end key benchmark's floor is: a bare
// QScintilla window holding the page, with its HTML lexer, line numbers and brace matching,
// started and driven exactly as the editor is. Built only where QScintilla is installed.
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QsciScintilla edit;
    edit.setWindowTitle(QStringLiteral("Larkspire"));
    edit.setUtf8(true);
    QsciLexerHTML lexer;
    if (!qEnvironmentVariableIsSet("BARE_SCINTILLA_PLAIN"))
        edit.setLexer(&lexer);
    edit.setMarginType(0, QsciScintilla::NumberMargin);
    edit.setMarginWidth(0, QStringLiteral("0000000"));
    edit.setBraceMatching(QsciScintilla::SloppyBraceMatch);
    edit.setWrapMode(QsciScintilla::WrapWord);
    QFile page(QCoreApplication::arguments().value(1));
    if (page.open(QIODevice::ReadOnly))
        edit.setText(QString::fromUtf8(page.readAll()));
    edit.resize(703, 493);
    edit.show();
    QTimer::singleShot(0, [] {
        QFile ready(qEnvironmentVariable("LARKSPIRE_READY_FILE"));
        (void)ready.open(QIODevice::WriteOnly);
    });
    return QApplication::exec();
}
