#pragma once

#include "text/Page.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A copy of a page's unsaved text, kept on disk while the editor runs so that a later
// editor can offer it back if this one ends without saving. One file per editor: a line
// of JSON that names the page and the editor, then the text as UTF-16, exactly as the pane
// held it.
struct RecoveryCopy
{
    QString path;     // the copy's own file
    QString lockPath; // the lock its editor holds while it runs
    PageIdentity page;
    QDateTime saved;
    QString text;
};

namespace RecoveryCopies {

// "$XDG_STATE_HOME/larkspire/recovery", by default "~/.local/state/larkspire/recovery".
QString defaultFolder();
// Makes folder (and its parents) with mode 0700; false when it cannot be had.
bool makeFolder(const QString &folder, QString *error);

// A new name in folder for this editor's copy.
QString newPath(const QString &folder);

// The copy's first line, for a text of length characters (copy.text is not read).
QByteArray header(const RecoveryCopy &copy, qsizetype length);
// The whole copy: its header, then its text.
QByteArray encode(const RecoveryCopy &copy);
// The copy in the file at path; nullopt when it cannot be read or is not a whole copy.
std::optional<RecoveryCopy> read(const QString &path);

// The copies in folder that editors no longer running left, newest first. A copy whose
// editor still runs, or that cannot be read, is left out (and left alone).
QList<RecoveryCopy> left(const QString &folder,
                         const std::function<bool(const QString &lockPath)> &editorRuns);

} // namespace RecoveryCopies
