// The floor of the end-to-end key benchmark: a bare QPlainTextEdit window holding the page,
// started and driven exactly as the editor is.
#include "BareWindow.h"

#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setPlainText(bare::page());
    bare::show(edit);
    return QApplication::exec();
}
