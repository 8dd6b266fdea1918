#include "app/PageDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

namespace {

// The first local file a drag carries, or an empty text.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

} // namespace

PageDrops::PageDrops(QWidget &window, QPlainTextEdit &source, OpenPage openPage,
                     PasteText pasteText, QObject *parent)
    : QObject(parent), m_window(window), m_source(source), m_openPage(std::move(openPage)),
      m_pasteText(std::move(pasteText))
{
    // The window itself takes drops that land on a control that takes none.
    m_window.setAcceptDrops(true);
}

bool PageDrops::ownsWidget(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && widget->window() == &m_window;
}

bool PageDrops::isSourceArea(QObject *watched) const
{
    return watched == &m_source || watched == m_source.viewport();
}

bool PageDrops::filter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!ownsWidget(watched))
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    const QString file = droppedFile(drag->mimeData());
    if (!file.isEmpty()) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (type == QEvent::Drop) {
            // Opened once the drag has ended, so the question it may ask is a plain modal box.
            QMetaObject::invokeMethod(
                this, [this, file] { m_openPage(file); }, Qt::QueuedConnection);
        }
        return true;
    }
    // A move inside the pane is the widget's own; text from elsewhere is pasted.
    if (type == QEvent::Drop && isSourceArea(watched) && drag->source() != &m_source &&
        drag->source() != m_source.viewport() && drag->mimeData()->hasText()) {
        dropText(*drag, static_cast<QWidget *>(watched));
        return true;
    }
    return false;
}

void PageDrops::dropText(QDropEvent &drop, QWidget *target)
{
    QPoint at = drop.position().toPoint();
    if (target != m_source.viewport())
        at = m_source.viewport()->mapFrom(target, at);
    m_source.setTextCursor(m_source.cursorForPosition(at));
    m_pasteText(drop.mimeData()->text());
    drop.setDropAction(Qt::CopyAction);
    drop.accept();
    m_source.setFocus();
}
