// The language's random-number command, drawing from the runtime's ISAAC
// generator.
#pragma once

#include "runtime/BuildSettings.h"

// A random whole number from 0 to n: one fresh generator block per call,
// its first word reduced by RandomInRange (runtime/values/MathCommands.h).
Number RandomUpTo(Number n);
