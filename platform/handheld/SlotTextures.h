// The screen object's sprite slots over the handheld's own images: a slot
// borrows the software GL texture of the sprite with its number, or of the
// font picture for a font slot, so that 3D texturing, 3D text and textured
// 2D polygons bind them as on the desktop. A texture is made lazily, when
// an image with pixels and none is first lent, and a slot whose image is
// filled anew lets go of the texture that fill deleted.
#pragma once

#include <cstdint>

// Brings slot n up to date with its image: makes the image's texture when
// it has pixels and none, then lends the texture (or none) with the image's
// size. Slots without an image of their own are left alone. Costs a few
// comparisons when the image has not changed since it was last lent.
void LendSlotTexture(int32_t n);

// For the commands that fill slot n's image anew, which deletes its
// texture: the slot stops naming it, so that no draw binds the deleted name
// (the software GL would bring it back as a new, empty texture that nothing
// deletes). Until the next lend (a polygon of the slot, the next 3D begin)
// the slot has no texture, as a sprite first loaded within a 3D pass has
// none. The draws themselves pay nothing for it.
void WithdrawSlotTexture(int32_t n);

// The 3D begin's pass: every sprite loaded or grabbed since the last pass,
// then every font picture.
void LendChangedSlotTextures();
