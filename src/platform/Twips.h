/*
 * Converts between twips and device pixels at a given dpi, rounding to whole pixels one way and
 * keeping fractional twips the other.
 */
#pragma once

#include <QRect>
#include <QSize>
#include <QtMath>

// Window and control geometry is designed in twips (1/1440 inch).
namespace Twips {
inline int toPixels(int twips, qreal dpi)
{
    // At 96 dpi, 1440 twips make 96 pixels, and 15 twips make one.
    return qRound(twips * dpi / 1440.0);
}
inline double fromPixels(int pixels, qreal dpi)
{
    return pixels * 1440.0 / dpi;
}
inline QRect toPixels(const QRect &twips, qreal dpi)
{
    return {toPixels(twips.x(), dpi), toPixels(twips.y(), dpi), toPixels(twips.width(), dpi),
            toPixels(twips.height(), dpi)};
}
inline QSize toPixels(const QSize &twips, qreal dpi)
{
    return {toPixels(twips.width(), dpi), toPixels(twips.height(), dpi)};
}
} // namespace Twips
