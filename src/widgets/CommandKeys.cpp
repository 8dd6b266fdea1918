/*
 * Decides whether a key press matches a shortcut of one of the window's own actions.
 */
#include "widgets/CommandKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

bool isCommandKey(const QWidget &window, const QKeyEvent &key)
{
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return false;
    // The keypad flag is dropped so that a keypad key matches a shortcut written with the ordinary
    // key.
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    const QList<QAction *> actions = window.findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    return std::any_of(actions.begin(), actions.end(), [&](const QAction *action) {
        return action->shortcuts().contains(pressed);
    });
}
