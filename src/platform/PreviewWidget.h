#pragma once

#include "platform/BrowserView.h"

#include <QUrl>
#include <QWidget>

// A browser view that is also the widget showing it.
class PreviewWidget : public QWidget, public BrowserView
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    // A link in the page leads to the web or to mail, for the desktop to open.
    void externalLinkClicked(const QUrl &url);
};
