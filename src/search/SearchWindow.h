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

    // The controls by their design names, made by the dialog that lays them out.
    struct Controls
    {
        QLineEdit *Text1 = nullptr;
        QLineEdit *Text2 = nullptr; // the replacement box, where there is one
        QPushButton *Command1 = nullptr;
        QPushButton *Command2 = nullptr;
        QCheckBox *Check1 = nullptr;
        QCheckBox *Check2 = nullptr;
    };
    void setControls(const Controls &controls) { m_controls = controls; }
    QLineEdit *Text1() const { return m_controls.Text1; }
    QLineEdit *Text2() const { return m_controls.Text2; }
    QPushButton *Command1() const { return m_controls.Command1; }
    QPushButton *Command2() const { return m_controls.Command2; }
    QCheckBox *Check1() const { return m_controls.Check1; }
    QCheckBox *Check2() const { return m_controls.Check2; }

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
    Controls m_controls;
    qreal m_dpi = 96;
    bool m_systemPlaced = false;
};
