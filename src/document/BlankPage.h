#pragma once

#include <QString>

// The blank page a new document starts from: 11 lines joined by CR LF, 117 characters,
// no line end after "</HTML>".
QString sBlankPage();
