#pragma once

#include <QString>

// Modal message boxes. Closing a box without a button counts as Cancel.
class MessageBoxes
{
public:
    enum class Buttons
    {
        Ok,
        YesNo,
        YesNoCancel
    };
    enum class Icon
    {
        None,
        Warning,
        Information,
        Question
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    virtual ~MessageBoxes() = default;
    // Yes is the default button of a Yes/No/Cancel box and of a Yes/No box. Closed without
    // a button, a Yes/No box answers No.
    virtual Answer show(const QString &text, const QString &title, Buttons buttons, Icon icon) = 0;
};
