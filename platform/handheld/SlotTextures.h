// The screen object's sprite slots over the handheld's own images: a slot
// borrows the software GL texture of the sprite with its number, or of the
// font picture for a font slot, so that 3D texturing, 3D text and textured
// 2D polygons bind them as on the desktop. A texture is made lazily, when
// an image with pixels and none is first lent.
#pragma once

#include <cstdint>

// Brings slot n up to date with its image: makes the image's texture when
// it has pixels and none, then lends the texture (or none) with the image's
// size. Slots without an image of their own are left alone. Costs a few
// comparisons when the image has not changed since it was last lent.
void LendSlotTexture(int32_t n);

// The 3D begin's pass: every sprite loaded or grabbed since the last pass,
// then every font picture.
void LendChangedSlotTextures();
