#pragma once

// What an edit was, as its record in the edit history names it. The values are the ones
// the history has always stored; Typed marks a change the user made with the keys, which
// the history files as an addition, a deletion or a replacement.
enum class EditKind {
    Typed = -1,
    AddText = 0,
    DeleteText = 1,
    ReplaceText = 2,
    CutText = 3,
    PasteText = 4,
};
