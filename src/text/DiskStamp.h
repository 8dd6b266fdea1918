#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// What a page file held when the editor last read or wrote it: enough to tell later
// whether another program has changed it since.
struct DiskStamp
{
    bool known = false; // false: the page has no file read or written yet
    qint64 size = 0;
    qint64 modifiedNs = 0; // the file's modification time, in nanoseconds
    size_t hash = 0;       // of the file's bytes

    friend bool operator==(const DiskStamp &, const DiskStamp &) = default;
};

namespace DiskStamps {

// The stamp of the file at path that holds bytes (as just read or written); not known when
// the file cannot be looked at.
DiskStamp of(const QString &path, const QByteArray &bytes);

enum class Change
{
    None,    // the file holds what the stamp says
    Changed, // another program wrote other bytes to it
    Deleted, // there is no file at the path any more
};

// Compares the file at path with what the stamp says. The bytes are read only when the
// size or the time differ; a file touched but holding the same bytes has not changed, and
// *now (when given) then takes its new time. Reads the file: keep it off the window's thread
// for a large page.
Change compare(const QString &path, const DiskStamp &known, DiskStamp *now = nullptr);

} // namespace DiskStamps
