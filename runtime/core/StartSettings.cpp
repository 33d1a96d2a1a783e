/*
 * Holds the storage behind gStartSettings, zero-initialised, so every field reads 0 until written.
 */
#include "runtime/core/StartSettings.h"

StartSettings gStartSettings{};
