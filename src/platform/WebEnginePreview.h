#pragma once

#include "platform/PreviewWidget.h"

class QWebEngineView;

// The preview as a real browser engine.
class WebEnginePreview : public PreviewWidget
{
    Q_OBJECT
public:
    explicit WebEnginePreview(QWidget *parent = nullptr);

    void navigate(const QString &localPath) override;
    void showNotice(const QString &text) override;
    void setDefaultTextEncoding(const QString &encoding) override;

    QWebEngineView *view() const { return m_view; }

private:
    QWebEngineView *m_view;
};
