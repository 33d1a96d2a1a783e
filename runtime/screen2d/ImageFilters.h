// Pure filters over RGBA texel buffers: the normal map made from the blue
// channel as a height field, and the halving of a texture for its next
// mipmap level.
#pragma once

#include "runtime/screen2d/BmpReader.h"

// Replaces the texels by a normal map: the height of a texel is its blue
// byte / 255, the slopes come from Sobel sums with wrap-around at the edges,
// and the normal (-gx, gy, 1), normalised, is stored as red, green, blue in
// 0..255. Alpha is kept.
void MakeNormalMap(TexelImage& image);

// The next mipmap level: half width and half height (each at least 1), each
// texel the rounded average of the 2 x 2 block it covers (fewer texels where
// a side was already 1).
void HalveTexels(const TexelImage& in, TexelImage& out);
