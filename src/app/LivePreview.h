#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class BrowserView;
class PreviewFile;
class SourcePane;

// The live preview: writes the document text to the preview file and shows that file.
class LivePreview : public QObject
{
    Q_OBJECT
public:
    using Encoder = std::function<QByteArray(const QString &)>;

    LivePreview(SourcePane &txtWrite, PreviewFile &file, BrowserView &view,
                QObject *parent = nullptr);

    bool bAutoUpdate = false;
    // The page's own file at the time of a refresh (empty for a page without one): its
    // folder is where the page's relative references load from.
    std::function<QString()> pageFile;

    void RefreshPreview();
    // The "On" and "Off" option buttons: neither refreshes.
    void auto_update_on_Click() { bAutoUpdate = true; }
    void auto_update_off_Click() { bAutoUpdate = false; }
    void update_Click() { RefreshPreview(); }

    // How the text becomes the file's bytes, and the encoding label the view assumes.
    void setEncoding(Encoder encoder, const QString &encodingLabel);

    // True when the last refresh could not write the preview file.
    bool lastRefreshFailed() const { return m_lastFailed; }

signals:
    // A refresh ran, whether or not it could write the file (the edit history empties its
    // redo stack at the first refresh after a redo).
    void refreshed();

private:
    void txtWrite_Change();

    SourcePane &m_txtWrite;
    PreviewFile &m_file;
    BrowserView &m_view;
    Encoder m_encode;
    bool m_lastFailed = false;
};
