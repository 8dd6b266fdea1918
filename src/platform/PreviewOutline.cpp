/*
 * Draws a one-pixel frame and a filled name tag over the preview's view, as a transparent child
 * widget the mouse passes through. frame() stores the rectangle and name and shows or hides the
 * widget, paintEvent draws from those two fields, and the filter on the view keeps the widget the
 * view's size and above its other children.
 */
#include "platform/PreviewOutline.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor kFrame(0x1a, 0x73, 0xe8);

} // namespace

PreviewOutline::PreviewOutline(QWidget *view) : QWidget(view)
{
    setObjectName(QStringLiteral("previewOutline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    view->installEventFilter(this);
    setGeometry(view->rect());
    hide();
}

void PreviewOutline::frame(const QRectF &frame, const QString &name)
{
    // An unchanged frame and name skip the raise and the repaint.
    if (frame == m_frame && name == m_name)
        return;
    m_frame = frame;
    m_name = name;
    setVisible(!name.isEmpty());
    raise();
    update();
}

bool PreviewOutline::eventFilter(QObject *watched, QEvent *event)
{
    // It covers the view whole, above the engine's surface, which comes after it.
    if (event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget *>(watched)->rect());
    else if (event->type() == QEvent::ChildAdded)
        raise();
    return QWidget::eventFilter(watched, event);
}

void PreviewOutline::paintEvent(QPaintEvent *)
{
    if (m_name.isEmpty())
        return;
    QPainter painter(this);
    // The half-pixel inset puts the one-pixel pen on pixel centres inside the frame: a frame of
    // (10, 10, 100×50) is drawn as (10.5, 10.5, 99×49).
    const QRectF box = m_frame.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(kFrame, 1));
    painter.drawRect(box);
    // The name sits on the frame's top edge, inside the view when the frame starts above it.
    const QFontMetrics metrics(font());
    const QRect label(0, 0, metrics.horizontalAdvance(m_name) + 8, metrics.height() + 2);
    // The tag sits above the frame's top edge, with its left edge held at 0 or more. With a box
    // top of 5.5 and a tag 18 high, y would be -12.5, so the tag moves to 5.5, just inside the
    // frame.
    QPointF at(std::max(0.0, box.left()), box.top() - label.height());
    if (at.y() < 0)
        at.setY(std::max(0.0, box.top()));
    const QRectF tag(at, label.size());
    painter.fillRect(tag, kFrame);
    painter.setPen(Qt::white);
    painter.drawText(tag, Qt::AlignCenter, m_name);
}
