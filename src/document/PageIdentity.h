#pragma once

#include "document/CodePage.h"

#include <QMetaType>
#include <QString>

// Which file the document is and the code page it is held in. A whole-page command
// changes it along with the text, so undoing the command restores both.
struct PageIdentity
{
    QString fileName;
    QString fileTitle;
    CodePage codePage = CodePage::Utf8;

    friend bool operator==(const PageIdentity &, const PageIdentity &) = default;
};
Q_DECLARE_METATYPE(PageIdentity)
