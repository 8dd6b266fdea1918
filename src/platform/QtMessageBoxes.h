#pragma once

#include "platform/MessageBoxes.h"

// QMessageBox over the program's active window.
class QtMessageBoxes : public MessageBoxes
{
public:
    Answer show(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
};
