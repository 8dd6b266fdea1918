#pragma once

class QKeyEvent;
class QWidget;

// The window's commands own their keys: a key is a command's when it is the shortcut of an
// action of the window (the actions of its menus are its children). A control asks this
// before it takes a key for itself, so the shortcuts are listed once, on the actions.
bool isCommandKey(const QWidget &window, const QKeyEvent &key);
