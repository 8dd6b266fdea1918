#pragma once

#include <QList>
#include <QString>

// One problem the checks found in a page: where it stands in the text, how bad it is, and
// what it is.
struct Problem
{
    enum class Severity
    {
        Error,
        Warning
    };

    qsizetype start = 0; // offset in the text checked
    qsizetype length = 0;
    Severity severity = Severity::Error;
    QString message;

    bool operator==(const Problem &) const = default;
};

using Problems = QList<Problem>;
