// BMP files of the handheld: reading into a BitmapImage, the size query, and
// saving a sprite as a 24-bit BMP. Paths are 8-bit device paths.
#pragma once

#include <cstdint>

#include "platform/handheld/BitmapImage.h"

struct SpriteImage;

// Fills `image` from the file; after any failure the image has no pixels.
// Uncompressed 8-bit (palette), 24-bit and 32-bit files are read, stored
// bottom-up or (with a negative height) top down; so are 32-bit files whose
// bit fields are the standard byte masks.
void ReadBmpFile(BitmapImage& image, const char* path);

// 1 with the low 16 bits of the info header's width and height when the
// file opens; else 0 with both 0.
int ReadBmpSize(const char* path, uint16_t& width, uint16_t& height);

// Writes the sprite as a 24-bit bottom-up BMP; 1 when every byte was
// written, 0 for a missing path, a sprite without pixels, or a file that
// cannot be created or written (an old file of that name then keeps what it
// held, and the error log names the path).
int SaveBitmapFile(const SpriteImage& sprite, const char* path);
