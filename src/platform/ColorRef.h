#pragma once

#include <QColor>

// The common dialog keeps a colour as a 32-bit value with red in the lowest byte, green in
// the next and blue in the third; everything past the dialog takes a QColor.
namespace ColorRef {

inline QColor toColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline quint32 fromColor(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

} // namespace ColorRef
