/*
 * Writes the source text to the preview file and points the browser view at it. The text is
 * encoded and written; on success the view gets the page's own folder for relative references and
 * navigates to the file, and on failure it shows a notice instead. Edits trigger a refresh only
 * while auto update is on.
 */
#include "app/LivePreview.h"

#include "app/AppTexts.h"
#include "app/PreviewFile.h"
#include "app/SourcePane.h"
#include "platform/BrowserView.h"

#include <QFileInfo>

LivePreview::LivePreview(SourcePane &txtWrite, PreviewFile &file, BrowserView &view,
                         QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_file(file), m_view(view),
      m_encode([](const QString &text) { return text.toUtf8(); })
{
    connect(&m_txtWrite, &SourcePane::changed, this, &LivePreview::txtWrite_Change);
}

void LivePreview::setEncoding(Encoder encoder, const QString &encodingLabel)
{
    m_encode = std::move(encoder);
    m_view.setDefaultTextEncoding(encodingLabel);
}

void LivePreview::RefreshPreview()
{
    QString error;
    m_lastFailed = !m_file.write(m_encode(m_txtWrite.text()), &error);
    if (m_lastFailed) {
        m_view.showNotice(AppTexts::previewNotWritten(error));
    } else {
        const QString fileName = pageFile ? pageFile() : QString();
        // A page with no file, or no pageFile callback, gets an empty folder.
        m_view.setPageFolder(fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath());
        m_view.navigate(m_file.path());
    }

    emit refreshed();
}

void LivePreview::txtWrite_Change()
{
    if (bAutoUpdate)
        RefreshPreview();
}
