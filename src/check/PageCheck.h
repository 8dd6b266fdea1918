#pragma once

#include "check/Problem.h"

#include <QString>
#include <QStringView>

// The checks of one page, as plain functions of its text: the parse errors the browser's
// parser meets, the rules of the page as parsed, and its references to local files.
namespace PageCheck {
// Every problem of the page, ordered by start. folder is where the page's relative
// references lead; for a page without a file it is empty and no reference is checked.
Problems check(QStringView text, const QString &folder);
// Only the parse errors, in the order the parser meets them.
Problems parseErrors(QStringView text);
} // namespace PageCheck
