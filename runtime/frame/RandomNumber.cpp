/*
 * Draws a number up to n through RandomInRange, from IsaacRefill's value.
 */
#include "runtime/frame/RandomNumber.h"

#include "runtime/frame/Isaac.h"
#include "runtime/values/MathCommands.h"

Number RandomUpTo(Number n) { return RandomInRange(IsaacRefill(), n); }
