#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

// For the floors of the end-to-end key benchmark: a bare editor window started and driven
// exactly as the editor is.
namespace bare {

// The page named on the command line.
inline QString page()
{
    QFile file(QCoreApplication::arguments().value(1));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Shows edit titled as the editor and at its pane's size, and touches the ready file the
// benchmark waits for once it is shown.
inline void show(QWidget &edit)
{
    edit.setWindowTitle(QStringLiteral("Larkspire"));
    edit.resize(703, 493);
    edit.show();
    QTimer::singleShot(0, [] {
        QFile ready(qEnvironmentVariable("LARKSPIRE_READY_FILE"));
        (void)ready.open(QIODevice::WriteOnly);
    });
}

} // namespace bare
