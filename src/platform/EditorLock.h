#pragma once

#include <QString>

// Each running editor holds a lock file of its own for as long as it runs (the preview
// folder's); what an editor leaves behind is another's to clear once that lock is free.
namespace EditorLock {

// True while some process holds the lock at lockPath. False when there is no such file:
// the editor has ended and its lock was cleared.
bool isHeld(const QString &lockPath);

} // namespace EditorLock
