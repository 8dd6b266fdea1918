#pragma once

#include "text/HtmlLexer.h"

#include <QColor>
#include <QObject>
#include <QTextCharFormat>
#include <QTimer>

#include <array>
#include <vector>

class QPlainTextEdit;
class QTextBlock;

// Colours the HTML in a QPlainTextEdit as it is shown. Only the lines on screen are coloured;
// the lexer's state at each line's end is kept, a number a line, read only as
// far down as the lines shown, and after an edit read again only until it agrees with what
// it was. So a large page opens and takes keys as fast as when it is not coloured.
class SourceHighlighter : public QObject
{
    Q_OBJECT
public:
    explicit SourceHighlighter(QPlainTextEdit &edit);

    // Plain text in text on base; the other colours are picked to read well on base.
    void setColours(const QColor &text, const QColor &base);
    // The kind of token at a position of the widget's document.
    HtmlLexer::Kind kindAt(int position);
    // True while the highlighter changes how lines look, which changes no text.
    bool restyling() const { return m_restyling; }
    // The lexer's state at the start of the block with this number.
    int stateBefore(int blockNumber);

private:
    void contentsChanged(int position, int removed, int added);
    void colourShown();
    // Reads the lexer's states at the ends of the lines up to the block with this number,
    // about budget characters at most; true when they are all read.
    bool readStates(int blockNumber, qsizetype budget);
    void colour(QTextBlock &block, int state);

    QPlainTextEdit &m_edit;
    std::array<QTextCharFormat, 9> m_formats;
    int m_generation = 1;  // bumped when the colours change, so every line is coloured again
    int m_validBlocks = 0; // the blocks before this one hold their end state
    int m_knownBlocks = 0; // the blocks before this one held one once
    int m_dirtyEnd = -1;   // the last block an edit touched since the states were read
    int m_blockCount = 1;
    std::vector<int> m_endStates; // each line's state at its end; -1 where not read yet
    bool m_restyling = false;
    QTimer m_colourTimer;
};
