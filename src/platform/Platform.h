#pragma once

#include <QString>

#include <functional>

class Clipboard;
class CommonDialogs;
class InputBoxes;
class Launcher;
class MessageBoxes;
class PreviewWidget;
class Printer;
class QWidget;
class RegistryHive;
class SettingsStore;

// The desktop services the editor reaches through interfaces: Qt's in the program,
// scripted fakes in tests.
struct Platform
{
    SettingsStore &settings;
    MessageBoxes &messages;
    Clipboard &clipboard;
    CommonDialogs &dialogs;
    Printer &printer;
    RegistryHive &registry;
    Launcher &launcher;
    InputBoxes &inputs;
    std::function<PreviewWidget *(QWidget *parent)> makePreview;
    // Where recovery copies are kept; empty for the user's state folder.
    QString recoveryFolder = QString();
    // Whether unsaved changes are kept in recovery copies at all.
    bool recovery = true;
};
