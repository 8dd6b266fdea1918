#pragma once

#include "platform/BrowserView.h"

#include <QObject>

class Page;
class PreviewFile;
class PreviewWriter;
class SourcePane;

// The live preview: writes the document text to the preview file, in the page's code
// page, and shows that file at the page's own path (so its relative references load from
// its folder). The file is written on a thread of its own; the view is sent to it once it
// is written, so a refresh returns at once whatever the page's size.
class LivePreview : public QObject
{
    Q_OBJECT
public:
    LivePreview(SourcePane &txtWrite, const Page &page, PreviewFile &file, BrowserView &view,
                QObject *parent = nullptr);
    ~LivePreview() override;

    // With reload, the view loads the page anew rather than change the page it shows.
    void RefreshPreview(bool reload = false);
    // The "On" and "Off" option buttons: neither refreshes.
    void auto_update_on_Click() { bAutoUpdate = true; }
    void auto_update_off_Click();
    // True while Auto Update is on: every change refreshes the preview.
    bool autoUpdate() const { return bAutoUpdate; }
    // UPDATE! with Shift held loads the page anew.
    void update_Click(bool reload = false) { RefreshPreview(reload); }

    // True when the last refresh written could not write the preview file.
    bool lastRefreshFailed() const { return m_lastFailed; }
    // True while a refresh has not yet written the file and told the view.
    bool writing() const;
    // Waits for the refreshes asked for to be written, and tells the view at once.
    void finishWriting();

signals:
    // A refresh ran, whether or not it could write the file (the edit history empties its
    // redo stack at the first refresh after a redo).
    void refreshed();

private:
    void txtWrite_Change();
    void written(bool ok, const QString &error, const QString &pageFile, TextChange change);

    SourcePane &m_txtWrite;
    const Page &m_page;
    PreviewFile &m_file;
    BrowserView &m_view;
    bool bAutoUpdate = false;
    PreviewWriter *m_writer;
    bool m_writerInStep = false; // the writer keeps its own copy of the text
    bool m_lastFailed = false;
};
