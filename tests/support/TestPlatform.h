#pragma once

#include "FakeClipboard.h"
#include "FakeCommonDialogs.h"
#include "FakeMessageBoxes.h"
#include "FakePrinter.h"
#include "FakePreviewWidget.h"
#include "FakeSettings.h"
#include "platform/Platform.h"

// Every platform service as a scripted fake; the preview records its calls unless a test
// hands in a real one.
struct TestPlatform
{
    FakeSettings settings;
    FakeMessageBoxes messages;
    FakeClipboard clipboard;
    FakeCommonDialogs dialogs;
    FakePrinter printer;
    FakePreviewWidget *preview = nullptr;
    Platform platform{settings, messages, clipboard, dialogs, printer, [this](QWidget *parent) {
                          preview = new FakePreviewWidget(parent);
                          return preview;
                      }};
};
