/*
 * Defines the one global StartSettings, value-initialised at definition.
 */
#include "runtime/frame/StartSettings.h"

StartSettings gStartSettings{};
