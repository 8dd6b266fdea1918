#pragma once

#include <QWidget>

class SourceEdit;

// The margin at the source pane's left: the line numbers, the caret's in bold, and a mark
// in the colour of the worst problem that starts on a line.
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
    int problemMarkSide() const;

    SourceEdit &m_edit;
};
