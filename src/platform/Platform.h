#pragma once

#include <functional>

class Clipboard;
class CommonDialogs;
class MessageBoxes;
class PreviewWidget;
class Printer;
class QWidget;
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
    std::function<PreviewWidget *(QWidget *parent)> makePreview;
};
