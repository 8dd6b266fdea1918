#pragma once

#include "markup/TypingHelp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class PlainTextPane;
class QKeyEvent;
class QListWidget;

// The source pane's help while markup is typed: the end tag after the ">" of a start tag and
// after "</", each one edit with its key, and the list of names under the caret. The list
// never has the focus: the pane keeps it, and the list takes only Up, Down, Return, Tab and
// Escape while it shows; any other key goes on to the pane, and closes the list when what is
// then typed matches nothing.
class TypingHelper : public QObject
{
    Q_OBJECT
public:
    explicit TypingHelper(PlainTextPane &pane);

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // The folder of the page, for the paths of href and src; empty for a page with no file.
    void setFolder(std::function<QString()> folder) { m_folder = std::move(folder); }
    // The list, for tests: hidden while closed.
    const QListWidget &list() const { return *m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Acts on a key the pane is given; true when the key was dealt with here.
    bool keyPress(QKeyEvent &key);
    // The text from the start of the caret's line (or of the start tag it is in) up to the
    // caret, and the lexer's state there.
    QStringView before(QString &storage, int &state) const;
    // ">" or "/" typed with its end tag; false when the key is to be typed as usual.
    bool typeEndTag(QChar typed);
    // Opens, narrows or closes the list for the caret.
    void updateList();
    void take();
    void close();

    PlainTextPane &m_pane;
    QListWidget *m_list;
    std::function<QString()> m_folder;
    bool m_enabled = true;
    bool m_updating = false;
    bool m_chosen = false;        // an entry was picked with Up or Down since the list last changed
    qsizetype m_dismissedAt = -1; // where the typed part of a list closed with Escape starts
    TypingHelp::Context m_context;
    std::vector<TypingHelp::Entry> m_entries;
    qsizetype m_typedStart = 0; // where the typed part of the open list starts, in the text
};
