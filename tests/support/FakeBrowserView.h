#pragma once

#include "platform/BrowserView.h"

#include <QStringList>

// What a preview was told to show.
struct BrowserCalls
{
    QStringList navigations;
    QStringList notices;
    QString pageFile;
    QString encoding = QStringLiteral("utf-8");
};

// Records the calls of the refresh logic, without a widget.
class FakeBrowserView : public BrowserView
{
public:
    BrowserCalls calls;

    void navigate(const QString &localPath) override { calls.navigations.append(localPath); }
    void setPageFile(const QString &path) override { calls.pageFile = path; }
    void showNotice(const QString &text) override { calls.notices.append(text); }
    void setDefaultTextEncoding(const QString &label) override { calls.encoding = label; }
};
