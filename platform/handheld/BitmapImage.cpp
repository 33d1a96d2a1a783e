/*
 * Releases the pixel buffer, then zeroes width and height to match.
 */
#include "platform/handheld/BitmapImage.h"

void BitmapImage::Free() {
  if (pixels == nullptr) return;
  pixels.reset();
  width = 0;
  height = 0;
}
