#pragma once

#include <QString>

// The welcome page the source pane shows at start-up: 25 lines, each ending in CR LF.
QString initialPage();
