#pragma once

#include "check/Problem.h"

#include <QObject>
#include <QThread>
#include <QTimer>

class SourcePane;

// Checks the pane's page on a thread of its own, a short while after the last change, and
// hands over the problems of the latest text. A key never waits for a check: a change only
// restarts a timer, and a check that ends after further changes is dropped for the next.
class ProblemChecker : public QObject
{
    Q_OBJECT
public:
    // How long after the last change a check starts, in milliseconds.
    static constexpr int kDelay = 400;

    explicit ProblemChecker(SourcePane &pane, QObject *parent = nullptr);
    ~ProblemChecker() override;

    // The folder the page's relative references lead to; empty for a page without a file.
    void setFolder(const QString &folder);
    // Off, no check runs and the problems stay empty.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // The problems of the last check, at offsets of the text it checked.
    const Problems &problems() const { return m_problems; }

signals:
    // A check of the pane's current text ended.
    void checked(const Problems &problems);

private:
    void schedule();
    void start();
    void finish(quint64 generation, const Problems &problems);

    SourcePane &m_pane;
    QString m_folder;
    bool m_enabled = true;
    QTimer m_timer;
    QThread m_thread;
    QObject *m_worker = nullptr; // on m_thread
    quint64 m_generation = 0; // counts the changes: a check's result is for one of them
    bool m_running = false;
    Problems m_problems;
};
