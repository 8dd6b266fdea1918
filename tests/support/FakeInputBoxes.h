#pragma once

#include "platform/InputBoxes.h"

#include <QList>
#include <QStringList>

// Answers input boxes from a script (cancels when it is empty) and records each prompt and
// the text each box started with.
class FakeInputBoxes : public InputBoxes
{
public:
    QList<std::optional<QString>> answers;
    QStringList prompts;
    QStringList initials;

    std::optional<QString> ask(const QString &prompt, const QString &title,
                               const QString &initial) override
    {
        Q_UNUSED(title);
        prompts << prompt;
        initials << initial;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};
