// The game's media files in a run's device, where pondle-ce looks for them:
// its own folder, \Program Files\Pondle.
#pragma once

#include <string>

#include "HandheldRun.h"

// Copies the media the game folder made into the run's device; answers the
// folder's host path (the program runs from there).
std::string InstallPondleMedia(HandheldRun& run);
