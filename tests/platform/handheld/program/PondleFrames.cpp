/*
 * Finds the water line in a loaded frame by scanning rows upward from the bottom.
 */
#include "PondleFrames.h"

namespace {

constexpr int kWidth = 240, kHeight = 320;
constexpr int kScoreLineRows = 20;

}  // namespace

int WaterTop(const HandheldRun& run) {
  int top = kHeight;
  while (top > kScoreLineRows) {
    int covered = 0;
    for (int x = 0; x < kWidth; ++x) covered += run.Pixel(x, top - 1) != 0;
    // Stops at the first row with fewer than 200 of 240 pixels non-black, and never climbs into
    // the score line.
    if (covered < kWidth * 5 / 6) break;
    --top;
  }
  return top;
}
