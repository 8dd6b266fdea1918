#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class SysInfo;

// The About box: product name, build, description, web address, rights notice, and a
// button that starts the System Information tool.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // The controls carry their design names as object names.
    frmAbout(SysInfo &sysInfo, QWidget *parent = nullptr);

    static QIcon icon();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    QRect twips(int left, int top, int width, int height) const;
    qreal m_dpi = 96;
    QLabel *m_lblVersion = nullptr;
};
