#pragma once

#include "platform/InputBoxes.h"

// QInputDialog over the program's active window.
class QtInputBoxes : public InputBoxes
{
public:
    std::optional<QString> ask(const QString &prompt, const QString &title,
                               const QString &initial) override;
};
