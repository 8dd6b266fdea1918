#pragma once

#include "TestFiles.h"
#include "TestPlatform.h"
#include "app/frmMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    QByteArray previewBytes() const
    {
        return readBytes(main.previewFile().path());
    }
};
