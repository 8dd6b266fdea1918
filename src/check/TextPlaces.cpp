/*
 * Turns ascending offsets into lines and columns in one walk. The index and the place carry over
 * from one offset to the next.
 */
#include "check/TextPlaces.h"

#include <algorithm>

QList<TextPlace> placesOf(QStringView text, const QList<qsizetype> &offsets)
{
    QList<TextPlace> places;
    places.reserve(offsets.size());
    TextPlace at;
    qsizetype i = 0;
    for (qsizetype offset : offsets) {
        // An offset out of range is clamped: -3 gives 1:1, and one past the end gives the place at
        // the end of the text.
        offset = std::clamp<qsizetype>(offset, 0, text.size());
        for (; i < offset; ++i) {
            const QChar c = text[i];
            if (c == u'\n') {
                ++at.line;
                at.column = 1;
            } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                // part of the line end
            } else if (!c.isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate()) {
                ++at.column;
            }
        }
        places.append(at);
    }
    return places;
}
