#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

// A frame and a tag name drawn over the preview's view, around the element the source's caret
// is in. It is a widget of the editor's own above the page, so the page's layout, its document
// and its styles stay as they are; the mouse goes through it to the page.
class PreviewOutline : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewOutline(QWidget *view);

    // Frames frame (in the view's coordinates) and names it name; an empty name hides it.
    void frame(const QRectF &frame, const QString &name);
    QRectF framed() const { return m_frame; }
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRectF m_frame;
    QString m_name;
};
