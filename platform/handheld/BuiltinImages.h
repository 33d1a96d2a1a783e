// Pictures the handheld makes without a file: the close button of the
// present call and the built-in font.
#pragma once

#include "platform/handheld/BitmapImage.h"

// 14 x 14: a white X on blue.
void MakeCloseButtonImage(BitmapImage& image);
// 112 x 64, cut as 128 glyphs of 7 x 8: white glyphs outlined in (8, 8, 8)
// on black for the codes 32..127.
void MakeBuiltinFont(BitmapImage& image);
