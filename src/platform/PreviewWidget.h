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

    // True when widget is part of this preview, though it may sit in a window of its own
    // embedded here; the window's keys reach it as they reach this widget.
    virtual bool holds(const QWidget *widget) const { return isAncestorOf(widget); }

    // Outlines the element of the page whose source holds offset, or, with -1, none.
    virtual void outlineSource(qsizetype offset) { Q_UNUSED(offset); }

signals:
    // A link in the page leads to the web or to mail, for the desktop to open.
    void externalLinkClicked(const QUrl &url);
    // The user asked the preview to show the page anew, as UPDATE! does.
    void reloadRequested();
    // The user Ctrl+clicked an element of the page whose start tag starts at offset.
    void sourceWanted(qsizetype offset);
};
