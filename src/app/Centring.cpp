#include "app/Centring.h"

#include <cmath>

qint64 centredOffset(double screenExtent, double windowExtent)
{
    // nearbyint rounds half to even in the default rounding mode.
    const auto difference = static_cast<qint64>(std::nearbyint(screenExtent - windowExtent));
    return difference / 2;
}
