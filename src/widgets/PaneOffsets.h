#pragma once

#include <QtGlobal>

#include <vector>

class QPlainTextEdit;
class QTextDocument;

// Maps offsets of the document text to positions of the source pane's widget and back. The
// widget shows a CR LF as one block break, a lone LF as one too (its block remembers it), and
// cuts a long line with soft breaks that are no character of the text; an index of the
// blocks after a lone LF and after a soft break makes each mapping a search, not a walk over
// the lines.
class PaneOffsets
{
public:
    explicit PaneOffsets(const QPlainTextEdit &edit);

    // How far a position in block number block is from the same place in the widget: one
    // for each CR LF before the block, less one for each soft break.
    int shiftAt(int block) const;
    qsizetype toDoc(int widgetPos) const;
    int toWidget(qsizetype docPos) const;
    // The line number (from 0) of the line that holds the block with this number.
    int lineOfBlock(int block) const;

    // Brings the index up to date after removedBreaks line ends following block first gave
    // way to addedBreaks new ones.
    void reindex(int first, int removedBreaks, int addedBreaks);
    // Rebuilds the index from every block.
    void reindexAll();
    // The index of a widget just filled: these blocks follow a lone LF, none a soft break.
    void setLoneLfBlocks(std::vector<int> blocks);
    // The widget's block count after the last change the index followed.
    int blockCount() const { return m_blockCount; }

private:
    // The widget's document as it is now: asked afresh each time, never kept.
    const QTextDocument &doc() const;

    const QPlainTextEdit &m_edit;
    // The numbers of the blocks that follow a lone LF, and of those that follow a soft break,
    // ascending.
    std::vector<int> m_loneLfBlocks;
    std::vector<int> m_softBlocks;
    int m_blockCount = 1;
};
