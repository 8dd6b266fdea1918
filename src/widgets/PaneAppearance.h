#pragma once

#include <QString>

// The source pane's font and colours, as the Special menu sets them.
class PaneAppearance
{
public:
    virtual ~PaneAppearance() = default;
    virtual void setFont(const QString &name, double size, bool bold, bool italic) = 0;
    // Colours are 32-bit values with red in the lowest byte.
    virtual void setForeColor(quint32 color) = 0;
    virtual void setBackColor(quint32 color) = 0;
};
