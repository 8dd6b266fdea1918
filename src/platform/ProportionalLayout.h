#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

// Keeps each widget's design rectangle proportional to the area the layout gets, so the
// controls keep their relative places and sizes as the window is resized. Fonts keep
// their size.
class ProportionalLayout : public QLayout
{
    Q_OBJECT
public:
    ProportionalLayout(QSize designSize, QWidget *parent);
    ~ProportionalLayout() override;

    void addWidget(QWidget *widget, QRect designRect);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override { return m_designSize; }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        QRect design;
    };
    QSize m_designSize;
    QList<Entry> m_items;
};
