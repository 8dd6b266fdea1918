/*
 * Places each item at its design rectangle, scaled by the ratio of the area the layout gets to the
 * design size, with width and height scaled separately. Every entry's item is deleted with the
 * layout, unless takeAt has handed it back first.
 */
#include "platform/ProportionalLayout.h"

#include <QWidget>
#include <QWidgetItem>

ProportionalLayout::ProportionalLayout(QSize designSize, QWidget *parent)
    : QLayout(parent), m_designSize(designSize)
{
    setContentsMargins(0, 0, 0, 0);
}

ProportionalLayout::~ProportionalLayout()
{
    for (const Entry &entry : m_items)
        delete entry.item;
}

void ProportionalLayout::addWidget(QWidget *widget, QRect designRect)
{
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), designRect});
    invalidate();
}

void ProportionalLayout::addItem(QLayoutItem *item)
{
    // An item added this way keeps its current geometry as its design rectangle.
    m_items.append({item, item->geometry()});
}

QLayoutItem *ProportionalLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem *ProportionalLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index).item;
}

void ProportionalLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // An empty design size would divide by zero, so the items keep their places.
    if (m_designSize.isEmpty())
        return;
    // Design 400×300 in an 800×450 area gives sx 2 and sy 1.5, so design (10,20,50,40) becomes
    // left 20, top 30, right 120, bottom 90: 100×60.
    const double sx = double(rect.width()) / m_designSize.width();
    const double sy = double(rect.height()) / m_designSize.height();
    for (const Entry &entry : m_items) {
        const QRect &d = entry.design;
        const int left = rect.x() + qRound(d.left() * sx);
        const int top = rect.y() + qRound(d.top() * sy);
        // The far edges are scaled, not the size, so items that share an edge in design still meet
        // after rounding.
        const int right = rect.x() + qRound((d.left() + d.width()) * sx);
        const int bottom = rect.y() + qRound((d.top() + d.height()) * sy);
        // Bypass the item's size constraints: the design rectangle is what counts.
        if (QWidget *w = entry.item->widget())
            w->setGeometry(left, top, right - left, bottom - top);
        else
            entry.item->setGeometry(QRect(left, top, right - left, bottom - top));
    }
}
