#pragma once

#include <QString>

#include <optional>

// A small modal box that asks for one line of text. It returns what was typed, or nothing
// when the user cancels.
class InputBoxes
{
public:
    virtual ~InputBoxes() = default;
    virtual std::optional<QString> ask(const QString &prompt, const QString &title,
                                       const QString &initial = QString()) = 0;
};
