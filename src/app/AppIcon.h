#pragma once

#include <QIcon>

namespace AppIcon {
// The program's icon, drawn at the sizes a desktop asks for.
QIcon icon();
} // namespace AppIcon
