// The language's path-finding command over a two-dimensional cost map.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/NumberArray.h"

// Finds a path from (startX, startY) to (goalX, goalY) over costMap, whose
// element (x, y) is the cost of cell (x, y) (0 or below blocks). On success
// path is dimensioned (n, 2) with row i the i-th cell from the start and n is
// answered; otherwise path is dimensioned to nothing and 0 is answered.
Number FindPathCommand(NumberArray& costMap, NumberArray& path, Number weight, Number startX,
                       Number startY, Number goalX, Number goalY);
