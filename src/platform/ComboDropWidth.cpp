/*
 * Widens a combo box's opened list by setting its view's minimum width, then confirms it.
 */
#include "platform/ComboDropWidth.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace ComboDropWidth {

bool SetDroppedWidth(QComboBox &list, int width)
{
    list.view()->setMinimumWidth(width);
    // Reading the minimum back tells the caller whether the view kept the requested width.
    return list.view()->minimumWidth() == width;
}

} // namespace ComboDropWidth
