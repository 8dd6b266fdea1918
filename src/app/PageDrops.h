#pragma once

#include <QObject>

#include <functional>

class QDropEvent;
class QPlainTextEdit;
class QWidget;

// Drops on the main window: a file dropped anywhere on it (the source pane, the preview)
// opens as File > Open does; text dragged in from elsewhere onto the source pane goes in
// at the drop point as one paste. Drags inside the source pane keep the widget's own move.
class PageDrops : public QObject
{
    Q_OBJECT
public:
    using OpenPage = std::function<void(const QString &path)>;
    using PasteText = std::function<void(const QString &text)>;

    PageDrops(QWidget &window, QPlainTextEdit &source, OpenPage openPage, PasteText pasteText,
              QObject *parent = nullptr);

    // Takes a drag event of a widget of the window before the widget sees it, so that the
    // preview's own drop handling never sees a dropped file first; true when it was taken.
    // The window's application-wide filter hands it every event.
    bool filter(QObject *watched, QEvent *event);

private:
    bool ownsWidget(QObject *watched) const;
    bool isSourceArea(QObject *watched) const;
    void dropText(QDropEvent &drop, QWidget *target);

    QWidget &m_window;
    QPlainTextEdit &m_source;
    OpenPage m_openPage;
    PasteText m_pasteText;
};
