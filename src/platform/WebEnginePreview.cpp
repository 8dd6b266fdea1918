#include "platform/WebEnginePreview.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEnginePreview::WebEnginePreview(QWidget *parent)
    : PreviewWidget(parent), m_view(new QWebEngineView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    m_view->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
}

void WebEnginePreview::navigate(const QString &localPath)
{
    // Loading the same file URL again keeps the page's scroll position.
    m_view->load(QUrl::fromLocalFile(localPath));
}

void WebEnginePreview::showNotice(const QString &text)
{
    m_view->setHtml(QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><p>%1</p>")
                        .arg(text.toHtmlEscaped()));
}

void WebEnginePreview::setDefaultTextEncoding(const QString &encoding)
{
    m_view->settings()->setDefaultTextEncoding(encoding);
}
