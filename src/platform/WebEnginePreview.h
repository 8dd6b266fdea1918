#pragma once

#include "platform/PreviewWidget.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class PreviewInterceptor;
class PreviewPage;
class QLabel;
class QMessageBox;
class QWebEngineProfile;
class QWebEngineView;

// The preview as a real browser engine, in a profile of its own whose requests for local
// files go through PreviewInterceptor. A page that stops answering is ended and shown
// again; its dialog boxes never block the editor.
class WebEnginePreview : public PreviewWidget
{
    Q_OBJECT
public:
    explicit WebEnginePreview(QWidget *parent = nullptr);
    ~WebEnginePreview() override;

    void navigate(const QString &localPath) override;
    void setPageFolder(const QString &folder) override;
    void showNotice(const QString &text) override;
    void setDefaultTextEncoding(const QString &encoding) override;

    QWebEngineView *view() const { return m_view; }

private:
    void load();
    void showPageDialog(const QString &text);
    void probe();
    void probeUnanswered();
    void rendererEnded();

    PreviewInterceptor *m_interceptor;
    QWebEngineProfile *m_profile;
    PreviewPage *m_page;
    QWebEngineView *m_view;
    QLabel *m_notice;
    QUrl m_shown;

    // A load that has not finished in time is checked with a probe script; a renderer that
    // does not answer it is ended, and the page is loaded again, once: a page that hangs
    // again hangs by itself, and a notice takes its place.
    enum class Ending
    {
        None,
        Reload,
        Stop
    };
    QTimer m_loadTimer;
    QTimer m_probeTimer;
    quint64 m_probe = 0;
    Ending m_ending = Ending::None;
    bool m_reloaded = false;

    QList<QPointer<QMessageBox>> m_dialogs;
    int m_dialogsNotShown = 0;
};
