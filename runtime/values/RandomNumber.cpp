/*
 * Produces a random whole number from a freshly refilled ISAAC block on each call.
 */
#include "runtime/values/RandomNumber.h"

#include "runtime/core/Isaac.h"
#include "runtime/values/MathCommands.h"

// n goes to RandomInRange unchanged; this function adds no range handling.
Number RandomUpTo(Number n) { return RandomInRange(IsaacRefill(), n); }
