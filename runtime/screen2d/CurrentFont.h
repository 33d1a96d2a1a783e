// The font slot that text commands draw with, 2D and 3D alike; the font
// commands select it.
#pragma once

#include <cstdint>

int32_t CurrentFontSlot();
void SelectFontSlot(int32_t slot);
