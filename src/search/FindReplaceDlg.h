#pragma once

#include <QPointer>
#include <QWidget>

class SourcePane;

// The Find & Replace dialog.
class FindReplaceDlg
{
public:
    QPointer<QWidget> Owner;
    QPointer<SourcePane> OwnerTxtBox;

    bool isLoaded() const { return false; }
    void unload() {}
};
