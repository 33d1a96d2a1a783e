// Reading Pondle's picture from a frame-memory dump of a 240 x 320 portrait
// screen: where the water stands.
#pragma once

#include "HandheldRun.h"

// The top of the water in the loaded frame: the highest row from which
// every row down to the bottom is nearly all covered (a few dark water
// texels mix to black).
int WaterTop(const HandheldRun& run);
