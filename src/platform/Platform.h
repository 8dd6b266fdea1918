#pragma once

#include <functional>

class Clipboard;
class MessageBoxes;
class PreviewWidget;
class QWidget;
class SettingsStore;

// The desktop services the editor reaches through interfaces: Qt's in the program,
// scripted fakes in tests.
struct Platform
{
    SettingsStore &settings;
    MessageBoxes &messages;
    Clipboard &clipboard;
    std::function<PreviewWidget *(QWidget *parent)> makePreview;
};
