#pragma once

#include "FakeBrowserView.h"
#include "platform/PreviewWidget.h"

// A preview widget that records its calls instead of running a browser engine.
class FakePreviewWidget : public PreviewWidget
{
public:
    using PreviewWidget::PreviewWidget;
    BrowserCalls calls;

    void navigate(const QString &localPath) override { calls.navigations.append(localPath); }
    void setPageFile(const QString &path) override { calls.pageFile = path; }
    void showNotice(const QString &text) override { calls.notices.append(text); }
    void setDefaultTextEncoding(const QString &label) override { calls.encoding = label; }
};
