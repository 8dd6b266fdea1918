#pragma once

#include <functional>

class PreviewWidget;
class QWidget;
class SettingsStore;

// The desktop services the editor reaches through interfaces: Qt's in the program,
// scripted fakes in tests.
struct Platform
{
    SettingsStore &settings;
    std::function<PreviewWidget *(QWidget *parent)> makePreview;
};
