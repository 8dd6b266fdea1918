/*
 * Keeps one recovery copy of this editor's page on disk while the page has unsaved changes, and
 * offers back copies that other editors left. Pane changes and the document's unsaved signal start
 * a single-shot timer; when it fires, writeNow hands the page identity and the pane's text pieces
 * to the writer. Saving or giving up the changes cancels any pending write and removes the copy. A
 * write failure is reported once and cleared by the next write that succeeds.
 */
#include "document/RecoveryKeeper.h"

#include "document/DocumentCommands.h"
#include "document/DocumentTexts.h"
#include "platform/EditorLock.h"
#include "text/SourcePane.h"

#include <QFile>

RecoveryKeeper::RecoveryKeeper(SourcePane &pane, const Page &page, DocumentCommands &document,
                               MessageBoxes &messages, const QString &folder,
                               const QString &lockPath, QObject *parent)
    : QObject(parent), m_pane(pane), m_page(page), m_document(document), m_messages(messages),
      m_folder(folder), m_writer(RecoveryCopies::newPath(folder), lockPath)
{
    // changed() starts the timer only when it is idle, so the first change schedules a write
    // within kDelayMs and later edits join that write instead of putting it off.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    // After the document has seen the change (it connected first).
    connect(&m_pane, &SourcePane::changed, this, &RecoveryKeeper::changed);
    connect(&m_document, &DocumentCommands::unsavedChanged, this, [this](bool unsaved) {
        if (unsaved) {
            changed();
            return;
        }
        m_timer.stop();
        // A removal is asked for only if a write was asked for since the last removal.
        if (m_written) {
            m_writer.remove();
            m_written = false;
        }
    });
    connect(&m_writer, &RecoveryWriter::written, this, [this] {
        if (m_failureSaid) {
            m_failureSaid = false; // a later failure is said again
            emit copyWrittenAgain();
        }
    });
    connect(&m_writer, &RecoveryWriter::failed, this, [this](const QString &error) {
        if (!m_failureSaid) {
            m_failureSaid = true;
            emit copyFailed(DocumentTexts::recoveryCopyFailed(error));
        }
    });
}

void RecoveryKeeper::changed()
{
    if (!m_document.hasUnsavedChanges())
        return;
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::writeNow()
{
    if (!m_document.hasUnsavedChanges())
        return;
    // The folder is made on the first write. If that fails, m_folderMade stays false and the next
    // write tries again.
    if (!m_folderMade) {
        QString error;
        m_folderMade = RecoveryCopies::makeFolder(m_folder, &error);
        if (!m_folderMade) {
            if (!m_failureSaid) {
                m_failureSaid = true;
                emit copyFailed(DocumentTexts::recoveryCopyFailed(error));
            }
            return;
        }
    }
    m_writer.write(m_page.identity(), m_pane.textPieces());
    // Set even if the write later fails, so a later save still asks for the file to be removed.
    m_written = true;
}

void RecoveryKeeper::offerLeftCopies()
{
    const QList<RecoveryCopy> copies = RecoveryCopies::left(m_folder, EditorLock::isHeld);
    for (const RecoveryCopy &copy : copies) {
        // Another editor may have taken it meanwhile.
        if (!QFile::exists(copy.path))
            continue;
        const auto answer = m_messages.show(
            DocumentTexts::recoverQuestion(copy.page.fileTitle, copy.saved), AppTexts::appTitle(),
            MessageBoxes::Buttons::YesNo, MessageBoxes::Icon::Question);
        if (answer == MessageBoxes::Answer::Yes) {
            // Returning leaves any remaining copies unoffered until the next start.
            if (!m_document.recover(copy.page, copy.text))
                return; // cancelled: the copy stays for the next start
            // The text is this editor's to keep now: its own copy first, so that no moment
            // is without one.
            m_timer.stop();
            writeNow();
            // Waits until this editor's own copy is on disk before the left copy is removed. If
            // that copy did not appear, the old copy is kept.
            m_writer.finish();
            if (!QFile::exists(m_writer.copyPath()))
                continue;
        }
        QFile::remove(copy.path);
    }
}
