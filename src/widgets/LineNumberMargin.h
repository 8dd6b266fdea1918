#pragma once

#include <QWidget>

class SourceEdit;

// The margin at the source pane's left: the line numbers, the caret's in bold.
class LineNumberMargin : public QWidget
{
public:
    explicit LineNumberMargin(SourceEdit &edit);
    QSize sizeHint() const override { return {marginWidth(), 0}; }
    // Wide enough for the largest line number, and for two digits at least.
    int marginWidth() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    SourceEdit &m_edit;
};
