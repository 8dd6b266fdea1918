#pragma once

#include "text/CodePage.h"
#include "text/DiskStamp.h"
#include "text/LineEnds.h"

#include <QObject>
#include <QString>

// Which file the page is, the code page and line ends it is held in, and what the file held
// when the text was last read from it or written to it. A whole-page command changes it along with
// the text, so undoing the command restores both.
struct PageIdentity
{
    QString fileName; // the full path; empty for a page without a file yet
    QString fileTitle;
    CodePage codePage = CodePage::Utf8;
    DiskStamp disk;
    LineEnds lineEnds = LineEnds::CrLf;

    // The identity of the page at path, as it is named before it is read or written.
    static PageIdentity ofFile(const QString &path, CodePage codePage = CodePage::Utf8);

    friend bool operator==(const PageIdentity &, const PageIdentity &) = default;
};

// The open page: what the File menu writes, and what the preview, the edit history, the
// recovery copy and the watch on the file read.
class Page : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const PageIdentity &identity() const { return m_identity; }
    const QString &fileName() const { return m_identity.fileName; }
    const QString &fileTitle() const { return m_identity.fileTitle; }
    CodePage codePage() const { return m_identity.codePage; }
    LineEnds lineEnds() const { return m_identity.lineEnds; }
    const DiskStamp &disk() const { return m_identity.disk; }

    void setIdentity(const PageIdentity &identity);

signals:
    // Any part of the identity changed; before is what it was.
    void identityChanged(const PageIdentity &before);

private:
    PageIdentity m_identity;
};
