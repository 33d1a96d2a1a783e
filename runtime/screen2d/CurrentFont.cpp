/*
 * Keeps one process-wide font slot, starting at 0, stored unchecked.
 */
#include "runtime/screen2d/CurrentFont.h"

namespace {
int32_t gCurrentFontSlot = 0;
}

int32_t CurrentFontSlot() { return gCurrentFontSlot; }

void SelectFontSlot(int32_t slot) { gCurrentFontSlot = slot; }
