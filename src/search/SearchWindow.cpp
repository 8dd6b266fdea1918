#include "search/SearchWindow.h"

#include "platform/Twips.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

SearchWindow::SearchWindow(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    if (const QScreen *s = screen())
        m_dpi = s->logicalDotsPerInch();
}

void SearchWindow::place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(QRect(left, top, width, height), m_dpi));
}

void SearchWindow::setClientSize(int width, int height)
{
    resize(Twips::toPixels(QSize(width, height), m_dpi));
}

QLineEdit *SearchWindow::addTextBox()
{
    auto *box = new QLineEdit(this);
    box->installEventFilter(this);
    return box;
}

void SearchWindow::reject()
{
    close();
}

void SearchWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

void SearchWindow::showEvent(QShowEvent *event)
{
    // QDialog's own showEvent moves an unplaced dialog to the centre of its parent or of
    // the screen; skipping it leaves the position to the window manager.
    if (m_systemPlaced)
        QWidget::showEvent(event);
    else
        QDialog::showEvent(event);
}

void SearchWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
    QDialog::changeEvent(event);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the focus change, so a mouse click does not undo the selection.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}
