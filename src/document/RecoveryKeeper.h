#pragma once

#include "document/RecoveryWriter.h"

#include <QObject>
#include <QTimer>

class DocumentCommands;
class MessageBoxes;
class Page;
class SourcePane;

// Keeps a recovery copy of the page while it has unsaved changes: written at most a second
// after a change, by a writer on its own thread from the pane's own shared text, and removed
// once the changes are saved or given up. At start it offers back the copies that editors no longer
// running left.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    // The copy goes in folder, naming lockPath (the lock this editor holds while it runs).
    RecoveryKeeper(SourcePane &pane, const Page &page, DocumentCommands &document,
                   MessageBoxes &messages, const QString &folder, const QString &lockPath,
                   QObject *parent = nullptr);

    // How long after a change the copy is written, at most.
    static constexpr int kDelayMs = 1000;

    // Offers, newest first, each copy that an editor no longer running left: Yes puts it in
    // the page, No removes it.
    void offerLeftCopies();
    // Waits for the writes asked for so far.
    void finish() { m_writer.finish(); }
    QString copyPath() const { return m_writer.copyPath(); }

signals:
    // The copy could not be written: said once, with the message to show.
    void copyFailed(const QString &message);
    // A copy was written again after copyFailed(): the message no longer holds.
    void copyWrittenAgain();

private:
    void changed();
    void writeNow();

    SourcePane &m_pane;
    const Page &m_page;
    DocumentCommands &m_document;
    MessageBoxes &m_messages;
    const QString m_folder;
    RecoveryWriter m_writer;
    QTimer m_timer;
    bool m_written = false; // a copy was asked for since the last removal
    bool m_folderMade = false;
    bool m_failureSaid = false;
};
