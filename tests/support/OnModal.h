#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs action on the next modal dialog of type T once it is up; gives up after 10 s.
template <typename T> void onModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, action, started] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        } else if (started->elapsed() > 10000) {
            // Never hang the run: close whatever modal window there is, and let the test fail.
            qWarning("expected modal dialog not found; active modal: %s",
                     QApplication::activeModalWidget()
                         ? QApplication::activeModalWidget()->metaObject()->className()
                         : "none");
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}
