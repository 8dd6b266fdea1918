#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QFileDevice;

// Whole-file writes that never report a failure as success.
namespace CheckedFile {

// Writes data as the whole file at path through a save file, so a failed write leaves the
// old file whole; a name too long for the save file's temporary name gets a shorter one.
// A file in a folder the user may not write is written in place, with the new length
// reserved before the first byte and the old bytes put back on any failure after it;
// *oldFileKept (when given) tells whether a failure left the old file as it was. Anything
// but a regular file is refused, never opened. On failure *error holds the system's reason.
bool writeWhole(const QString &path, const QByteArray &data, QString *error,
                bool *oldFileKept = nullptr);
// The same, for a file made of pieces written one after the other.
bool writeWhole(const QString &path, const QList<QByteArrayView> &pieces, QString *error,
                bool *oldFileKept = nullptr);

// The reason a file operation failed, in the system's words: Qt reports some failures (a
// full disk among them) only as "Unknown error", while errno still holds the cause.
QString reason(const QFileDevice &file, int savedErrno);

} // namespace CheckedFile
