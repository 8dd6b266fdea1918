#pragma once

class QComboBox;

namespace ComboDropWidth {
// Sets the width in pixels of the list's opened list; true when the list reports that
// width back.
bool SetDroppedWidth(QComboBox &list, int width);
} // namespace ComboDropWidth
