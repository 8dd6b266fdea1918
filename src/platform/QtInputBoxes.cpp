/*
 * Asks for one line of text in a modal box over the active window, so an empty answer can be told
 * apart from a cancel, which gives nullopt.
 */
#include "platform/QtInputBoxes.h"

#include <QApplication>
#include <QInputDialog>

std::optional<QString> QtInputBoxes::ask(const QString &prompt, const QString &title,
                                         const QString &initial)
{
    QInputDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("inputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}
