#pragma once

#include "platform/BrowserView.h"

#include <QWidget>

// A browser view that is also the widget showing it.
class PreviewWidget : public QWidget, public BrowserView
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
