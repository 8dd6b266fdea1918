#pragma once

#include <QtGlobal>

// Where a window of the given outer extent starts so that it is centred on a screen of
// screenExtent, in twips: the difference rounded half-to-even, then halved with the
// remainder dropped (toward zero). Applied to heights for the top, widths for the left.
qint64 centredOffset(double screenExtent, double windowExtent);
