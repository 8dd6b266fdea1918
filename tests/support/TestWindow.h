#pragma once

#include "TestFiles.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "preview/LivePreview.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The window's preview file (at path) once the refreshes asked for have been written and shown.
inline QByteArray settledPreviewBytes(const frmMain &window, const QString &path)
{
    parts(window).preview().finishWriting();
    return readBytes(path);
}

// The main window over the scripted fakes, its preview file in a private temporary folder.
struct TestWindow : TestPlatform
{
    QTemporaryDir dir;
    frmMain main{platform, dir.path() + QStringLiteral("/larkspire")};

    void showAndWait()
    {
        main.show();
        (void)QTest::qWaitForWindowExposed(&main);
    }
    // Writes a file in the window's temporary folder; returns its path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    // The preview file once the refreshes asked for have been written and shown.
    QString previewFile() const { return previewFileIn(dir.path() + QStringLiteral("/larkspire")); }
    QByteArray previewBytes() const { return settledPreviewBytes(main, previewFile()); }
};
