// The other editor engine measured as the end-to-end key benchmark's floor is: a bare
// QScintilla window holding the page, with its HTML lexer, line numbers and brace matching,
// started and driven exactly as the editor is (BARE_SCINTILLA_PLAIN: without the lexer).
// Built only where QScintilla is installed.
#include "BareWindow.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QsciScintilla edit;
    edit.setUtf8(true);
    QsciLexerHTML lexer;
    if (!qEnvironmentVariableIsSet("BARE_SCINTILLA_PLAIN"))
        edit.setLexer(&lexer);
    edit.setMarginType(0, QsciScintilla::NumberMargin);
    edit.setMarginWidth(0, QStringLiteral("0000000"));
    edit.setBraceMatching(QsciScintilla::SloppyBraceMatch);
    edit.setWrapMode(QsciScintilla::WrapWord);
    edit.setText(bare::page());
    bare::show(edit);
    return QApplication::exec();
}
