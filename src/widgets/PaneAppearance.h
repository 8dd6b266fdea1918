#pragma once

#include <QColor>
#include <QString>

// The source pane's font and colours, as the Special menu sets them.
class PaneAppearance
{
public:
    virtual ~PaneAppearance() = default;
    virtual void setFont(const QString &name, double size, bool bold, bool italic) = 0;
    virtual void setForeColor(const QColor &color) = 0;
    virtual void setBackColor(const QColor &color) = 0;
};
