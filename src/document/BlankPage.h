#pragma once

#include <QString>
#include <QStringList>

// The lines every new page starts with: the head, "<BODY>" and an empty line.
const QStringList &pageStartLines();
// The blank page a new document starts from: 11 lines joined by CR LF, 117 characters,
// no line end after "</HTML>".
QString sBlankPage();
