/*
 * Widens a combo box's drop-down list and checks that its view kept the width asked for.
 */
#include "platform/modDeclares.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace modDeclares {

bool SetDroppedWidth(QComboBox &list, int width)
{
    list.view()->setMinimumWidth(width);
    return list.view()->minimumWidth() == width;
}

} // namespace modDeclares
