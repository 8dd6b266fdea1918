#pragma once

#include "FakeClipboard.h"
#include "FakeCommonDialogs.h"
#include "FakeInputBoxes.h"
#include "FakeLauncher.h"
#include "FakeMessageBoxes.h"
#include "FakePreviewWidget.h"
#include "FakePrinter.h"
#include "FakeSettings.h"
#include "about/RegistryHive.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"
#include "preview/PreviewAccess.h"

#include <QTemporaryDir>

// Every platform service as a scripted fake; the preview records its calls unless a test
// hands in a real one.
struct TestPlatform
{
    FakeSettings settings;
    FakeMessageBoxes messages;
    FakeClipboard clipboard;
    FakeCommonDialogs dialogs;
    FakePrinter printer;
    RegistryHive registry;
    FakeLauncher launcher;
    FakeInputBoxes inputs;
    // Recovery copies go here, never to the user's own folder.
    QTemporaryDir stateDir;
    QString recoveryFolder = stateDir.path() + QStringLiteral("/recovery");
    FakePreviewWidget *preview = nullptr;
    Platform platform = with([this](QWidget *parent) {
        preview = new FakePreviewWidget(parent);
        return preview;
    });
    // The same fakes with the real browser view.
    WebEnginePreview *webPreview = nullptr;
    Platform withWebEngine = with([this](QWidget *parent) {
        webPreview = new WebEnginePreview(std::make_unique<PreviewAccess>(), parent);
        return webPreview;
    });

private:
    Platform with(std::function<PreviewWidget *(QWidget *)> makePreview)
    {
        return {settings,      messages, clipboard,
                dialogs,       printer,  registry,
                launcher,      inputs,   std::move(makePreview),
                recoveryFolder};
    }
};
