#pragma once

#include <QPlainTextDocumentLayout>

// The pane's document layout. A change of one line's colours is a change of the line's whole
// length, which the plain layout takes as reaching into the next line, and answers with a
// repaint of the whole pane; told instead that the change stays in the line, it lays out and
// repaints that line alone, as for a key.
class SourceLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    void documentChanged(int from, int removed, int added) override;

private:
    int m_blockCount = 1;
};
