#pragma once

#include <QList>
#include <QStringView>

// Lines and columns of offsets in a text, as the pane numbers them: a line ends at each LF
// (a CR before it belongs to the line end), and a column counts characters, a surrogate
// pair as one. Both from 1.
struct TextPlace
{
    int line = 1;
    int column = 1;
};

// The places of offsets, which must ascend; one walk over the text for all of them.
QList<TextPlace> placesOf(QStringView text, const QList<qsizetype> &offsets);
