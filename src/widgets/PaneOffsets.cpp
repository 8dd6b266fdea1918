#include "widgets/PaneOffsets.h"

#include "widgets/BlockStart.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

PaneOffsets::PaneOffsets(const QPlainTextEdit &edit) : m_edit(edit)
{
    reindexAll();
}

const QTextDocument &PaneOffsets::doc() const
{
    return *m_edit.document();
}

void PaneOffsets::setLoneLfBlocks(std::vector<int> blocks)
{
    m_loneLfBlocks = std::move(blocks);
    // A widget filled from one lone-LF list has no soft breaks, so that list starts empty.
    m_softBlocks.clear();
    m_blockCount = doc().blockCount();
}

int PaneOffsets::lineOfBlock(int block) const
{
    // Block n follows break n, so upper_bound counts the soft breaks up to and including this
    // block; a soft break starts no line of its own.
    return block - int(std::upper_bound(m_softBlocks.begin(), m_softBlocks.end(), block) -
                       m_softBlocks.begin());
}

int PaneOffsets::shiftAt(int block) const
{
    const auto upTo = [block](const std::vector<int> &index) {
        return int(std::upper_bound(index.begin(), index.end(), block) - index.begin());
    };
    // Each break before the block is a CR LF (+1 over the widget), a lone LF (0) or a soft break
    // (-1). With lone LFs {2} and soft breaks {4}, block 5 has three CR LFs: 5 - 1 - 2 = 2.
    return block - upTo(m_loneLfBlocks) - 2 * upTo(m_softBlocks);
}

qsizetype PaneOffsets::toDoc(int widgetPos) const
{
    return widgetPos + shiftAt(doc().findBlock(widgetPos).blockNumber());
}

int PaneOffsets::toWidget(qsizetype docPos) const
{
    const QTextDocument *doc = m_edit.document();
    // The last block whose start in the document text is at or before docPos.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        // Rounding mid up lets lo move when hi is lo + 1, so the loop ends.
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + shiftAt(mid) <= docPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const qsizetype widgetPos = docPos - shiftAt(lo);
    // A position between the CR and the LF of a line end falls on the block's end.
    return static_cast<int>(std::min<qsizetype>(widgetPos, block.position() + block.length() - 1));
}

void PaneOffsets::reindex(int first, int removedBreaks, int addedBreaks)
{
    QTextBlock block = doc().findBlockByNumber(first);
    // Where blocks merged, the widget gave the first the state of the last; the break
    // before the first is untouched, and so is what it stands for.
    const auto holds = [first](const std::vector<int> &index) {
        return std::binary_search(index.begin(), index.end(), first);
    };
    block.setUserState(holds(m_loneLfBlocks) ? AfterLoneLf
                       : holds(m_softBlocks) ? AfterSoftBreak
                                             : AfterCrLf);
    std::vector<int> addedLoneLfs;
    std::vector<int> addedSoft;
    for (int n = first + 1; n <= first + addedBreaks; ++n) {
        block = block.next();
        if (block.userState() == AfterLoneLf)
            addedLoneLfs.push_back(n);
        else if (block.userState() == AfterSoftBreak)
            addedSoft.push_back(n);
    }
    const int shift = addedBreaks - removedBreaks;
    for (auto [index, added] :
         {std::pair{&m_loneLfBlocks, &addedLoneLfs}, std::pair{&m_softBlocks, &addedSoft}}) {
        // Entries for the old breaks first+1..first+removedBreaks are erased, and later ones move
        // by shift. The new entries, first+1..first+addedBreaks, then fill the gap, so each list
        // stays ascending.
        const auto begin = std::upper_bound(index->begin(), index->end(), first);
        const auto end = std::upper_bound(begin, index->end(), first + removedBreaks);
        if (shift != 0) {
            for (auto it = end; it != index->end(); ++it)
                *it += shift;
        }
        const auto at = index->erase(begin, end);
        index->insert(at, added->begin(), added->end());
    }
    m_blockCount = doc().blockCount();
}

void PaneOffsets::reindexAll()
{
    m_loneLfBlocks.clear();
    m_softBlocks.clear();
    const QTextDocument *doc = m_edit.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == AfterLoneLf)
            m_loneLfBlocks.push_back(block.blockNumber());
        else if (block.userState() == AfterSoftBreak)
            m_softBlocks.push_back(block.blockNumber());
    }
    m_blockCount = doc->blockCount();
}
