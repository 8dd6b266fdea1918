#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The window of a search dialog: its controls, Esc to close, a box that gets the focus
// selects all its text, and a signal each time the window becomes the active one.
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SearchWindow(QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr; // the replacement box, where there is one
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;

    // Places a control at a position and size in twips.
    void place(QWidget *control, int left, int top, int width, int height);
    // Sets the client area's size in twips.
    void setClientSize(int width, int height);
    QLineEdit *addTextBox();

    void reject() override; // Esc closes the window

    // Leaves the window's position to the window system rather than centring it as a
    // dialog is centred by default.
    void setSystemPlaced(bool on) { m_systemPlaced = on; }

signals:
    void activated();

protected:
    void changeEvent(QEvent *event) override;
    // Closing is closing: not a reject that could refuse it.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qreal m_dpi = 96;
    bool m_systemPlaced = false;
};
