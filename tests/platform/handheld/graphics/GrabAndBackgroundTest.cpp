/*
 * Checks GrabAreaSprite and GrabScreenSprite, which copy back-buffer pixels into a sprite, and
 * CopyBackgroundToScreen, which copies a sprite over the screen from the top-left corner.
 * PaintPattern gives every screen pixel its own value, with one key-coloured pixel, so each
 * grabbed pixel shows where it came from and whether its row was flagged. The tests also cover
 * grabs that fall off the screen or are too large for memory, and odd pixel counts where the
 * copies move pixels in pairs. The last test runs everything with no back buffer.
 */
#include <array>
#include <climits>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

class GrabAndBackgroundTest : public GraphicsTest {
 protected:
  // Screen pixel (x, y) holds 0x1000 + 32 y + x, and (3, 4) the key colour.
  void PaintPattern() {
    for (int y = 0; y < gDisplay.height; ++y) {
      for (int x = 0; x < gDisplay.width; ++x) screen_[y * gDisplay.width + x] = Pattern(x, y);
    }
  }
  static uint16_t Pattern(int x, int y) {
    // Values stay below 0x1000 + 32 * 16, so none equals kKey except the pixel at (3, 4).
    return x == 3 && y == 4 ? kKey : static_cast<uint16_t>(0x1000 + 32 * y + x);
  }
};

TEST_F(GrabAndBackgroundTest, AnAreaGrabReachesRightAndDownFromItsFirstCornerInEitherOrder) {
  PaintPattern();
  // The second corner only sets the size, which is 5 x 5 in each case. The pixels always start at
  // the first corner, (10, 10).
  for (const auto& corners : {std::array{10, 10, 5, 5}, std::array{10, 10, 15, 15}, std::array{10, 10, 15, 5}}) {
    SpriteImage grab;
    GrabAreaSprite(grab, corners[0], corners[1], corners[2], corners[3]);
    ASSERT_TRUE(grab.HasPixels());
    ASSERT_EQ(grab.width, 5);
    ASSERT_EQ(grab.height, 5);
    // The grab carries kKey even though the test never sets it.
    EXPECT_EQ(grab.keyColour, kKey);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(grab, x, y), Pattern(10 + x, 10 + y));
    }
  }
}

TEST_F(GrabAndBackgroundTest, PixelsOfAGrabOutsideTheClipAreZeroAndKeyPixelsMarkTheirRows) {
  PaintPattern();
  gDisplay.originX = 2;
  gDisplay.originY = 1;
  gDisplay.clipWidth = 6;
  gDisplay.clipHeight = 5;
  SpriteImage grab;
  // A grab that left its memory unwritten would show 0xABAB here instead of 0.
  DirtyHeap(8 * 4);
  // The clip covers screen columns 2 to 7 and rows 1 to 5. Clip position (-1, 2) is screen (1, 3),
  // so grab columns 1 to 6 and rows 0 to 2 are visible.
  GrabAreaSprite(grab, -1, 2, 7, 6);  // 8 x 4 from clip position (-1, 2)
  ASSERT_TRUE(grab.HasPixels());
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool visible = c >= 1 && c < 7 && r < 3;
      EXPECT_EQ(Pixel(grab, c, r), visible ? Pattern(2 - 1 + c, 1 + 2 + r) : 0) << c << "," << r;
    }
  }
  // Screen pixel (3, 4) is grab pixel (2, 1).
  EXPECT_EQ(Pixel(grab, 2, 1), kKey);
  EXPECT_EQ(grab.hasKey, 1);
  EXPECT_EQ(grab.rowFlags[0], 0);
  // Only row 1 holds the key pixel.
  EXPECT_EQ(grab.rowFlags[1], 1);
}

TEST_F(GrabAndBackgroundTest, AGrabOffTheScreenKeepsItsSizeWithoutPixelsAndEveryOperationTakesItAsEmpty) {
  PaintPattern();
  SpriteImage grab;
  // Both corners lie past the 24 x 16 screen, yet the size is still taken from them.
  GrabAreaSprite(grab, 100, 100, 104, 103);
  EXPECT_EQ(grab.width, 4);
  EXPECT_EQ(grab.height, 3);
  EXPECT_FALSE(grab.HasPixels());

  SpriteImage other;
  Solid(other, 2, 2, kRed);
  // Rotating the empty grab empties the target, which held pixels before.
  RotateSpriteImage(grab, 30, other);
  EXPECT_FALSE(other.HasPixels());
  TransposeSpriteImage(grab);
  EXPECT_FALSE(grab.HasPixels());
  CopySpriteImage(other, grab);
  EXPECT_FALSE(other.HasPixels());
  // Saving the empty grab fails and returns 0.
  EXPECT_EQ(SaveBitmapFile(grab, "\\grab.bmp"), 0);
  UploadSpriteTexture(grab);
  EXPECT_EQ(grab.textureName, 0u);
  SpriteImage solid;
  Solid(solid, 4, 4, kRed);
  EXPECT_EQ(SpritesCollide(grab, 0, 0, solid, 0, 0), 0);
  BlitSprite(grab, 0, 0);
  StretchBlitSprite(grab, 0, 0, 10, 10);
  CopyBackgroundToScreen(grab);
  // The screen still holds the pattern, so none of the calls drew anything.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(Screen(x, y), Pattern(x, y));
  }
}

TEST_F(GrabAndBackgroundTest, AGrabTooLargeForMemoryIsLoggedAndLeftEmpty) {
  // 65536 squared is 2^32 pixels. In the second case the width, INT_MAX + 10, does not fit in 32
  // bits.
  for (const auto& corners : {std::array{0, 0, 65536, 65536}, std::array{-10, -10, INT_MAX, INT_MAX}}) {
    // The log is cleared each time so that it holds exactly one entry.
    DeleteErrorLog();
    SpriteImage grab;
    GrabAreaSprite(grab, corners[0], corners[1], corners[2], corners[3]);
    EXPECT_FALSE(grab.HasPixels());
    EXPECT_EQ(grab.width, 0);
    EXPECT_EQ(ErrorLogText(), "Out of memory\r\n");
  }
}

TEST_F(GrabAndBackgroundTest, AScreenGrabCopiesPixelsInPairsAndLeavesTheLastOfAnOddCountZero) {
  // 3 x 3 is nine pixels, an odd count.
  UseBackBuffer(3, 3);
  PaintPattern();
  SpriteImage grab;
  grab.keyColour = 0x1234;
  DirtyHeap(3 * 3);
  GrabScreenSprite(grab);
  ASSERT_TRUE(grab.HasPixels());
  ASSERT_EQ(grab.width, 3);
  ASSERT_EQ(grab.height, 3);
  // Pairs cover the first eight pixels. DirtyHeap shows that the ninth is set to 0 rather than
  // left over.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(grab.pixels[i], Pattern(i % 3, i / 3));
  EXPECT_EQ(grab.pixels[8], 0);
  // The grab keeps the key colour it already had.
  EXPECT_EQ(grab.keyColour, 0x1234);
  EXPECT_EQ(grab.hasKey, 0);
}

TEST_F(GrabAndBackgroundTest, ABackgroundCoversWhatItHasOfTheScreen) {
  const struct {
    int width, height;
  } sizes[] = {{kWidth, kHeight}, {5, 3}, {kWidth, 2}, {kWidth + 7, kHeight + 7}};
  for (const auto& size : sizes) {
    UseBackBuffer(kWidth, kHeight);
    gDisplay.originX = 4;  // ignored, as are clip and blend
    gDisplay.clipWidth = 1;
    gDisplay.alphaLevel = 1;
    // A blend that returns 0 would show up if the copy went through it.
    gDisplay.blend = [](uint16_t, uint16_t) -> uint16_t { return 0; };
    std::vector<std::vector<uint16_t>> rows(size.height, std::vector<uint16_t>(size.width));
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) rows[y][x] = x == 0 && y == 0 ? kKey : static_cast<uint16_t>(100 * y + x + 1);
    }
    SpriteImage background;
    // The key pixel at (0, 0) is copied like any other pixel.
    Fill(background, rows);
    CopyBackgroundToScreen(background);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Only the overlap of the background and the screen, from (0, 0), is written; the rest
        // stays paper.
        const bool covered = x < size.width && y < size.height;
        EXPECT_EQ(Screen(x, y), covered ? rows[y][x] : kPaper) << size.width << "x" << size.height << " " << x << "," << y;
      }
    }
  }
}

TEST_F(GrabAndBackgroundTest, AScreenOfOddPixelCountKeepsItsLastPixelUnderABackground) {
  UseBackBuffer(3, 3);
  SpriteImage background;
  Solid(background, 3, 3, kRed);
  CopyBackgroundToScreen(background);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen_[i], kRed);
  // The ninth pixel keeps its old value.
  EXPECT_EQ(screen_[8], kPaper);
}

TEST_F(GrabAndBackgroundTest, WithoutABackBufferNothingIsDrawnOrGrabbed) {
  // screen_ still holds paper, but the display no longer points to it.
  gDisplay.backBuffer = nullptr;
  SpriteImage sprite;
  Solid(sprite, 2, 2, kRed);
  GrabScreenSprite(sprite);
  GrabAreaSprite(sprite, 0, 0, 4, 4);
  EXPECT_EQ(sprite.width, 2);
  // Neither grab changed the sprite.
  EXPECT_EQ(Pixel(sprite, 1, 1), kRed);
  BlitSprite(sprite, 0, 0);
  StretchBlitSprite(sprite, 0, 0, 5, 5);
  CopyBackgroundToScreen(sprite);
  ApplyPixelOpRect(gDisplay, 0, 0, 5, 5, kBlue);
  for (const uint16_t pixel : screen_) ASSERT_EQ(pixel, kPaper);
}

}  // namespace
