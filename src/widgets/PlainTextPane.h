#pragma once

#include "text/HtmlLexer.h"
#include "text/SourcePane.h"
#include "text/TextCache.h"
#include "widgets/PaneOffsets.h"
#include "widgets/SourceEdit.h"

#include <QTextCursor>
#include <QTimer>

#include <memory>
#include <vector>

// The source pane over a SourceEdit. Every line end of the text is a block break in the
// widget, so editing stays local to a line however large the page: a CR LF is two
// characters here and one there, and a lone LF one in both, its block remembering which it
// stands for; a line the user breaks ends as lineEnds() says. A line longer than a few
// thousand characters is cut into pieces, each a block
// after a soft break, so a key lays out a piece and not the line. A lone CR is shown as a
// visible mark (U+240D). The characters the widget would
// take for a line break or a stand-in are kept as marked stand-ins, so every text comes
// back exactly as it was put in. A large text goes into the widget a piece at a time, between
// the window's other events; until it is all in, the widget takes no edits of its own (keys
// wait their turn), and any command that needs the widget first puts in the rest at once.
class PlainTextPane : public SourcePane
{
    Q_OBJECT
public:
    explicit PlainTextPane(SourceEdit &edit);

    // A line longer than this is shown in pieces. The widget lays out a block whole on each
    // key: about 3 ms for a line of 10,000 characters, 0.65 s for one of a million, and 7 s
    // for one of ten million, wrapped or not.
    static constexpr qsizetype kLongLine = 10000;

    SourceEdit &widget() const { return m_edit; }

    QString text() const override;
    TextCache::Pieces textPieces() const override { return m_cache.pieces(); }
    void setText(const QString &text) override;
    qsizetype selStart() const override;
    void setSelStart(qsizetype offset) override;
    qsizetype selLength() const override;
    void setSelLength(qsizetype length) override;
    QString selText() const override;
    void setSelText(const QString &text) override;
    void setFocus() override;

    // The widget's position of an offset of the text; valid once the widget holds the whole
    // text (see loading()).
    int widgetPosition(qsizetype offset) const { return m_offsets.toWidget(offset); }
    // The text's length, without building the text.
    qsizetype length() const;
    // The kind of HTML token the character at offset belongs to, as the pane colours it.
    HtmlLexer::Kind kindAt(qsizetype offset) const;
    // True while the widget does not yet hold the whole text.
    bool loading() const { return m_loading; }
    // True once a line of the text was cut into pieces to be shown, until the next setText.
    bool showsLongLines() const { return m_longLines; }

signals:
    // showsLongLines() changed.
    void longLinesChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts text into the empty widget whole, with the caret at 0.
    void fill(const QString &text);
    // Puts the next piece of the text into the widget.
    void loadPiece();
    // Puts in what is still to come at once, so the widget holds the whole text.
    void completeLoad() const;
    void endLoad();
    // Inserts text at the cursor in widget form, marks its stand-ins and tells each new
    // block which line end precedes it; the cursor ends after the insertion.
    void insertAt(QTextCursor &cursor, const QString &text);
    // The document text of the widget's characters from..to.
    QString docText(int from, int to) const;
    // True when a character of the widget's from..to carries a stand-in's mark.
    bool marked(int from, int to) const;
    // Shows the CR before offset and the LF at it, which an edit brought together, as the
    // one line end they now are in the text, where the widget still shows a CR mark and a
    // lone LF's break.
    void joinLineEnd(qsizetype offset);
    void onContentsChange(int position, int removed, int added);
    // Brings the cached text up to date after an edit the user made in the widget.
    void followUserEdit(int position, int added);

    SourceEdit &m_edit;
    bool m_assigning = false;
    // Set once a marked stand-in may be in the document.
    bool m_mayHaveMarks = false;
    // The document text, kept in step with every change so reading it costs nothing.
    TextCache m_cache;
    // Offsets of the text to positions of the widget and back.
    PaneOffsets m_offsets;
    bool m_longLines = false;
    // A text going in a piece at a time: how much of m_cache the widget holds, and the
    // keys pressed meanwhile, for the widget once it holds the whole text.
    bool m_loading = false;
    qsizetype m_loadedTo = 0;
    QTimer m_loadTimer;
    std::vector<std::unique_ptr<QEvent>> m_heldKeys;
};
