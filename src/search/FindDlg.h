#pragma once

#include <QPointer>
#include <QWidget>

class SourcePane;

// The Find dialog.
class FindDlg
{
public:
    QPointer<QWidget> Owner;
    QPointer<SourcePane> OwnerTxtBox;
};
