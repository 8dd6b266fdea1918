#pragma once

#include "document/CodePage.h"
#include "document/DiskStamp.h"

#include <QMetaType>
#include <QString>

// Which file the document is, the code page it is held in, and what the file held when the
// text was last read from it or written to it. A whole-page command changes it along with
// the text, so undoing the command restores both.
struct PageIdentity
{
    QString fileName;
    QString fileTitle;
    CodePage codePage = CodePage::Utf8;
    DiskStamp disk;

    friend bool operator==(const PageIdentity &, const PageIdentity &) = default;
};
Q_DECLARE_METATYPE(PageIdentity)
