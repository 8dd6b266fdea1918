#pragma once

class QComboBox;

namespace modDeclares {
// Sets the width in pixels of the list's opened list; true when the list reports that
// width back.
bool SetDroppedWidth(QComboBox &list, int width);
} // namespace modDeclares
