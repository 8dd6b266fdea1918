/*
 * Draws the program icon in code at six sizes and collects them in one QIcon, so the desktop can
 * pick the closest size. Each size is a blue rounded square with a white page and an orange curved
 * stroke.
 */
#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace AppIcon {

QIcon icon()
{
    QIcon result;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x5c, 0x8a));
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        // A page corner with a stroke for the lark's wing.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(size * 0.25, size * 0.18, size * 0.5, size * 0.64));
        // The pen width scales with the size but never drops below one pixel: size 16 gives 1.33,
        // and size 128 gives about 10.7.
        QPen pen(QColor(0xe0, 0x8a, 0x1e), qMax(1.0, size / 12.0));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        QPainterPath wing;
        wing.moveTo(size * 0.32, size * 0.62);
        wing.quadTo(size * 0.5, size * 0.30, size * 0.68, size * 0.42);
        p.setBrush(Qt::NoBrush);
        p.drawPath(wing);
        p.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace AppIcon
