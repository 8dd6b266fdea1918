#pragma once

#include "platform/PreviewRules.h"
#include "platform/PreviewWidget.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class PageFilesWatch;
class PreviewInterceptor;
class PreviewOutline;
class PreviewPage;
class PreviewServer;
class QLabel;
class QMessageBox;
class QWebEngineProfile;
class QWebEngineView;

// The preview as a real browser engine, in a profile of its own, showing the page through
// PreviewServer as a browser shows a file opened from disk. What the page refers to and
// cannot have is listed in the notice line above the view. A page that stops answering is
// ended and shown again; its dialog boxes never block the editor.
class WebEnginePreview : public PreviewWidget
{
    Q_OBJECT
public:
    // The view's server sends what rules allow.
    explicit WebEnginePreview(std::unique_ptr<PreviewRules> rules, QWidget *parent = nullptr);
    ~WebEnginePreview() override;

    void navigate(const QString &localPath) override;
    void refresh(const QString &localPath, const TextChange &change) override;
    bool wantsWholeText() const override { return !m_attached && !m_text; }
    void outlineSource(qsizetype offset) override;
    void setPageFile(const QString &path) override;
    void showNotice(const QString &text) override;
    void setDefaultTextEncoding(const QString &encoding) override;

    QWebEngineView *view() const { return m_view; }
    // True while the page shown is held by the editor's map, so a refresh changes it in place.
    bool attached() const { return m_attached; }
    // True when no load and no change is under way.
    bool settled() const { return !m_loading && !m_changesSent && m_waiting.isEmpty(); }
    PreviewOutline *outline() const { return m_outline; }
    // The script of the page's map, as the editor puts it into the page's world of its own.
    const QString &mapScript() const { return m_mapScript; }
    bool holds(const QWidget *widget) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void actionEvent(QActionEvent *event) override;

private:
    void watchInput(QObject *child);
    void showMenu(const QPoint &position);
    void pageFilesChanged(const QHash<QString, QByteArray> &files);
    void notLoaded(const QUrl &address, const QString &reason);
    QString shownName(const QUrl &address) const;
    void showNoticeLine();
    void askWhatFailed();
    void load();
    void showPageDialog(const QString &text);
    void probe();
    void probeUnanswered();
    void rendererEnded();
    void embedView();
    void showFile(const QString &localPath);
    void attach();
    void askReady();
    void sendChanges();
    void changesAnswered(const QVariant &reply);
    void askOutline();
    void askSource(const QPointF &position);

    PreviewServer *m_server;
    PageFilesWatch *m_pageFiles;
    PreviewInterceptor *m_interceptor = nullptr;
    QWebEngineProfile *m_profile;
    PreviewPage *m_page;
    QWebEngineView *m_view;         // a window of its own, embedded once the engine draws in it
    QWidget *m_viewPlace;           // holds the view's place until then
    QWidget *m_container = nullptr; // the view's window's place in this widget, once embedded
    QLabel *m_notice;
    QUrl m_shown;
    QString m_previewFile;
    QString m_pageFile;
    QString m_watchedPage; // the page file whose loads m_pageFiles watches
    QString m_serverError;
    QSet<QString> m_notLoaded;    // what the page shown could not have, and why
    QStringList m_notLoadedFirst; // the first of them, in the order they came
    QString m_sitePage;           // the page of the site the user clicked to, if any

    // The page shown is changed in place by the map, a script of the editor's own in the page,
    // once it is attached: given the text the page was loaded from. Until then the text is
    // kept here, change by change. One set of changes is in the page's hands at a time; those
    // that come meanwhile wait, and go together.
    QString m_mapScript;
    bool m_attached = false;
    bool m_loading = false;
    qint64 m_loadStarted = 0; // when, since the epoch in milliseconds
    QTimer m_readyTimer;
    bool m_morePending = false;
    std::optional<QString> m_text;
    QList<TextChange> m_waiting;
    bool m_changesSent = false;
    quint64 m_generation = 0; // counts loads; an answer for a page gone is dropped

    // The caret's element: the latest offset asked for, and whether an answer is awaited.
    PreviewOutline *m_outline = nullptr;
    qsizetype m_outlined = -1;
    bool m_outlineAsked = false;
    bool m_outlineAgain = false;
    bool m_bringIntoView = false;
    bool m_swallowClick = false; // the rest of a Ctrl+click, which the page never sees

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
    QTimer m_lateLoadsTimer;
    quint64 m_probe = 0;
    Ending m_ending = Ending::None;
    bool m_reloaded = false;

    QList<QPointer<QMessageBox>> m_dialogs;
    int m_dialogsNotShown = 0;
};
