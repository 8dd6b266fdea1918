/*
 * Keeps the browser view in step with the source pane by handing text to a PreviewWriter, which
 * writes the preview file encoded in the page's code page, then refreshing the view with the
 * change once the write reports back. Refreshes start on each edit while Auto Update is on, or on
 * demand, and the writer is fed edit by edit only while it is in step.
 */
#include "preview/LivePreview.h"

#include "platform/BrowserView.h"
#include "preview/LivePreviewTexts.h"
#include "preview/PreviewFile.h"
#include "preview/PreviewWriter.h"
#include "text/Page.h"
#include "text/SourcePane.h"

#include <QFileInfo>

LivePreview::LivePreview(SourcePane &txtWrite, const Page &page, PreviewFile &file,
                         BrowserView &view, QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_page(page), m_file(file), m_view(view),
      m_writer(new PreviewWriter(file, this))
{
    // Only a change of code page touches the view; other identity changes leave its encoding as it
    // is.
    connect(&m_page, &Page::identityChanged, this, [this](const PageIdentity &before) {
        if (m_page.codePage() != before.codePage)
            m_view.setDefaultTextEncoding(CodePages::label(m_page.codePage()));
    });
    // While it keeps its own copy, the writer hears of each change before the refresh the
    // change may start.
    connect(&m_txtWrite, &SourcePane::edited, m_writer,
            [this](qsizetype start, const QString &removed, const QString &added) {
                // Edits made while the writer is out of step are dropped; the next refresh hands
                // it the whole text instead.
                if (m_writerInStep)
                    m_writer->edit(start, removed.size(), added);
            });
    connect(&m_txtWrite, &SourcePane::changed, this, &LivePreview::txtWrite_Change);
    connect(m_writer, &PreviewWriter::written, this, &LivePreview::written);
}

LivePreview::~LivePreview() = default;

bool LivePreview::writing() const
{
    return m_writer->busy();
}

void LivePreview::finishWriting()
{
    m_writer->finish();
}

void LivePreview::auto_update_off_Click()
{
    bAutoUpdate = false;
    if (m_writerInStep) {
        m_writerInStep = false;
        // Once released, the writer is given the whole text again at the next refresh.
        m_writer->release();
    }
}

void LivePreview::RefreshPreview(bool reload)
{
    const QString fileName = m_page.fileName();
    const CodePage codePage = m_page.codePage();
    // Out of step, the writer's copy may be stale, so it is replaced before writing.
    if (!m_writerInStep)
        m_writer->setText(m_txtWrite.text());
    // With Auto Update on the writer keeps its copy of the text in step, change by change,
    // rather than be handed the whole text at every key.
    m_writerInStep = bAutoUpdate;
    m_writer->write([codePage](const QString &text) { return CodePages::encode(text, codePage); },
                    fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath(),
                    m_writerInStep, reload || m_view.wantsWholeText(), reload);
    emit refreshed();
}

void LivePreview::written(bool ok, const QString &error, const QString &pageFile,
                          TextChange change)
{
    m_lastFailed = !ok;
    if (!ok) {
        // On failure the view keeps the page it shows and only gains the notice.
        m_view.showNotice(LivePreviewTexts::previewNotWritten(error));
        return;
    }
    m_view.setPageFile(pageFile);
    // Tells the view whether more writes are still queued behind this one.
    change.morePending = m_writer->busy();
    m_view.refresh(m_file.path(), change);
}

void LivePreview::txtWrite_Change()
{
    if (bAutoUpdate)
        RefreshPreview();
}
