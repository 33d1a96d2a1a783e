// Counts the bytes the program holds through operator new, so that a test
// can tell how much a call made at most. Linking AllocationMeter.cpp into a
// test program replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace allocation {

// Bytes held now.
size_t Live();
// The most held at once since the last ResetPeak.
size_t Peak();
void ResetPeak();

}  // namespace allocation
