// The alpha modes' blends over RGB565, with values worked out by hand from
// the channel rules (widen to 8 bits, combine, clamp to 255, pack).
#include "tests/platform/handheld/device/HandheldFixture.h"

namespace {

struct BlendCase {
  int16_t level;
  uint16_t destination;
  uint16_t source;
  uint16_t expected;
  const char* why;
};

TEST_F(HandheldTest, BlendsFollowTheAlphaLevel) {
  const BlendCase cases[] = {
      {0, 0x1234, 0xBEEF, 0xBEEF, "level 0 copies"},
      // 248 * 255 >> 8 = 247 -> 30; 252 * 255 >> 8 = 251 -> 62.
      {255, 0x0000, 0xFFFF, 0xF7DE, "255 adds nearly the whole source"},
      {255, 0xFFFF, 0xFFFF, 0xFFFF, "sums clamp at 255"},
      // 128 + (128 * 248 >> 8) = 252 -> 31 and 128 + 126 = 254 -> 63.
      {128, 0x8410, 0xFFFF, 0xFFFF, "half the source added to grey"},
      // Red 248 and blue 248 each halve to 124 -> 15.
      {-128, 0xF800, 0x001F, 0x780F, "-128 is an even mix"},
      // 2 x (255 * 128 >> 8) = 254: nearly the sum of the two greys.
      {-255, 0x8410, 0x8410, 0xFFFF, "-255 nearly sums"},
      // 2 x (32 * 128 >> 8) = 32 -> red 4, green 8, blue 4.
      {-32, 0x8410, 0x8410, 0x2104, "a small mix factor darkens"},
  };
  for (const BlendCase& c : cases) {
    gDisplay.SetAlphaMode(c.level);
    EXPECT_EQ(gDisplay.blend(c.destination, c.source), c.expected) << c.why;
  }
}

TEST_F(HandheldTest, BlendModeLastsUntilTheNextFlip) {
  OpenDisplay(240, 320);
  gDisplay.SetAlphaMode(-128);
  EXPECT_EQ(gDisplay.blend, &BlendMix);
  gDisplay.Flip();
  EXPECT_EQ(gDisplay.blend, &BlendCopy);
  EXPECT_EQ(gDisplay.alphaLevel, 0);
}

}  // namespace
