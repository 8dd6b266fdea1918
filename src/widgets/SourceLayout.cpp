/*
 * Hands the plain layout a change that keeps the block count and lies inside one block as a change
 * of that block's own characters, so only it is laid out again; any other change goes through as
 * given and records the new count.
 */
#include "widgets/SourceLayout.h"

#include <QTextBlock>
#include <QTextDocument>

void SourceLayout::documentChanged(int from, int removed, int added)
{
    QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(from);
    const int count = doc->blockCount();
    if (count == m_blockCount && added > 0 && block.isValid() &&
        doc->findBlock(from + added - 1) == block) {
        QPlainTextDocumentLayout::documentChanged(from, 0, added);
        return;
    }
    m_blockCount = count;
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
}
