// The screen object in a real window (under Xvfb with Mesa's software GL).
// Pixels are read from the back buffer before any present.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/ErrorLog.h"
#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/screen2d/BmpTestFiles.h"
#include "tests/files/FileSizeLimit.h"
#include "tests/screen2d/WindowFixture.h"

namespace {

using windowtest::kHeight;
using windowtest::kWidth;
using windowtest::Screen;

TEST_F(Screen, PixelsLinesAndRectanglesLightExactlyTheirPixels) {
  const PackedColour c = 0x123456;
  gScreen->SetPixel(5, 7, c);
  gScreen->FillRect(10, 10, 10, 10, c);     // one pixel
  gScreen->DrawLine(0, 0, 0, 0, c);         // one pixel
  gScreen->DrawLine(20, 30, 25, 30, c);     // 20..25
  gScreen->FillRect(40, 40, 42, 41, c);     // 3 x 2
  gScreen->FillRect(50, 50, 50, 53, c);     // one pixel wide
  const struct {
    int x, y;
    bool lit;
  } cases[] = {{5, 7, true},   {4, 7, false},  {6, 7, false},  {5, 6, false},  {5, 8, false},
               {10, 10, true}, {11, 10, false}, {10, 11, false}, {9, 9, false}, {0, 0, true},
               {1, 0, false},  {0, 1, false},  {20, 30, true}, {25, 30, true}, {19, 30, false},
               {26, 30, false}, {23, 31, false}, {40, 40, true}, {42, 41, true}, {43, 41, false},
               {42, 42, false}, {50, 50, true}, {50, 53, true}, {51, 52, false}, {50, 54, false}};
  for (const auto& p : cases) EXPECT_EQ(Pixel(p.x, p.y), p.lit ? c : 0u) << p.x << "," << p.y;
}

TEST_F(Screen, ViewportOffsetsTwoDimensionalCoordinates) {
  gScreen->SetViewport(100, 50, 200, 100);
  gScreen->SetPixel(0, 0, 0xffffff);
  gScreen->FillRect(199, 99, 199, 99, 0x00ff00);
  EXPECT_EQ(Pixel(100, 50), 0xffffffu);
  EXPECT_EQ(Pixel(299, 149), 0x00ff00u);
  EXPECT_EQ(Pixel(0, 0), 0u);
  gScreen->SetViewport(0, 0, 0, 0);
  EXPECT_EQ(gScreen->ViewportWidth(), kWidth);
  EXPECT_EQ(gScreen->ViewportHeight(), kHeight);
  gScreen->SetPixel(0, 0, 0x0000ff);
  EXPECT_EQ(Pixel(0, 0), 0x0000ffu);
}

TEST_F(Screen, AlphaModesSetBlendingAndGlobalAlpha) {
  const struct {
    float value, alpha;
    GLboolean blend;
    GLint source, destination;
  } cases[] = {{-0.5f, 0.5f, GL_TRUE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
               {2.0f, 1.0f, GL_TRUE, GL_ONE, GL_ONE},
               {0.25f, 0.25f, GL_TRUE, GL_ONE, GL_ONE},
               {0.0f, 1.0f, GL_FALSE, -1, -1}};
  for (const auto& c : cases) {
    gScreen->SetAlphaMode(c.value);
    EXPECT_EQ(gScreen->GlobalAlpha(), c.alpha) << c.value;
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend) << c.value;
    if (c.blend) {
      GLint source = 0, destination = 0;
      glGetIntegerv(GL_BLEND_SRC, &source);
      glGetIntegerv(GL_BLEND_DST, &destination);
      EXPECT_EQ(source, c.source);
      EXPECT_EQ(destination, c.destination);
    }
  }
}

// The key colour draws with alpha 0 but with the alpha test off: without
// blending it shows in its own red and blue, under source-alpha blending it
// leaves the screen as it was, added it adds.
TEST_F(Screen, KeyColourShapesUnderEachAlphaMode) {
  gScreen->FillRect(0, 0, 9, 0, 0x202020);
  gScreen->SetAlphaMode(0);
  gScreen->SetPixel(1, 0, kKeyColour);
  gScreen->SetAlphaMode(-1);
  gScreen->SetPixel(2, 0, kKeyColour);
  gScreen->SetAlphaMode(1);
  gScreen->SetPixel(3, 0, kKeyColour);
  EXPECT_EQ(Pixel(1, 0), kKeyColour);
  EXPECT_EQ(Pixel(2, 0), 0x202020u);
  EXPECT_EQ(Pixel(3, 0), 0xa020ffu);
}

// The three glyph words of 'A', '0' and '!' as the font table gives them.
TEST_F(Screen, BuiltInFontDrawsGlyphBitsWithDarkOutline) {
  ASSERT_EQ(gScreen->BuildDefaultFont(0), 128);
  gScreen->PrintText(0, "A0!", 10, 20, 0);
  const uint32_t words[3] = {0x00A5394E, 0x00E5294E, 0x08021080};
  auto set = [&](int glyph, int px, int py) {
    const int gx = px - 1, gy = py - 1;
    if (gx < 0 || gx > 4 || gy < 0 || gy > 5) return false;
    return ((words[glyph] >> (gx + 5 * gy)) & 1) != 0;
  };
  for (int glyph = 0; glyph < 3; ++glyph) {
    for (int py = 0; py < 8; ++py) {
      for (int px = 0; px < 7; ++px) {
        PackedColour expected = 0;
        if (set(glyph, px, py)) {
          expected = 0xffffff;
        } else if (set(glyph, px - 1, py) || set(glyph, px + 1, py) || set(glyph, px, py - 1) ||
                   set(glyph, px, py + 1)) {
          expected = 0x080808;
        }
        ASSERT_EQ(Pixel(10 + 7 * glyph + px, 20 + py), expected)
            << "glyph " << glyph << " cell pixel " << px << "," << py;
      }
    }
  }
  EXPECT_EQ(Pixel(10 + 21, 20), 0u);
}

// Each glyph cell is one colour that names the glyph, so the drawn colour
// tells which glyph a byte selected.
PackedColour GlyphColour(uint32_t glyph) { return glyph | (255 - glyph) << 8 | 0x40 << 16; }

std::vector<uint8_t> FontImage(int glyphs) {
  const int cellHeight = glyphs == 256 ? 16 : 8;
  const int width = 128, height = cellHeight * glyphs / 16;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = GlyphColour((y / cellHeight) * 16 + x / 8);
  return bmptest::Bmp(width, height, 24, pixels);
}

TEST_F(Screen, BytesAboveOneTwentySevenPickGlyphsOfEitherFontSize) {
  const struct {
    int glyphs;
    uint32_t glyphOf200;
  } cases[] = {{256, 200}, {128, 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyphs);
    const std::string path = File("font" + std::to_string(c.glyphs) + ".bmp", FontImage(c.glyphs));
    ASSERT_EQ(gScreen->LoadSpriteSlot(OpenGLRainbows::kFontSlotBase + 1, path.c_str(), 0, false), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    gScreen->PrintText(1, "\xC8" "A", 0, 0, 0);
    EXPECT_EQ(Pixel(4, 4), GlyphColour(c.glyphOf200));
    EXPECT_EQ(Pixel(8 + 4, 4), GlyphColour('A'));
  }
}

std::vector<uint8_t> SolidBmp(int width, int height, uint32_t colour) {
  return bmptest::Bmp(width, height, 24, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour));
}

TEST_F(Screen, SpritesTouchingAtAnEdgeDoNotCollide) {
  const std::string path = File("solid4.bmp", SolidBmp(4, 4, 0x3366cc));
  ASSERT_EQ(gScreen->LoadSpriteSlot(1, path.c_str(), kKeyColour, false), 1);
  ASSERT_EQ(gScreen->LoadSpriteSlot(2, path.c_str(), kKeyColour, false), 1);
  EXPECT_EQ(gScreen->SpriteCollision(1, 2, 10, 10, 14, 10), 0);
  EXPECT_EQ(gScreen->SpriteCollision(1, 2, 10, 10, 10, 14), 0);
  EXPECT_EQ(gScreen->SpriteCollision(1, 2, 10, 10, 13, 13), 1);
  gScreen->FreeSprite(2);
  EXPECT_EQ(gScreen->SpriteCollision(1, 2, 10, 10, 13, 13), 0);
}

// A sprite opaque only in its top line collides with what covers that line
// on the screen, not with what covers its bottom line.
TEST_F(Screen, CollisionComparesThePicturesAsDrawn) {
  std::vector<uint32_t> topOnly(16, kKeyColour);
  for (int x = 0; x < 4; ++x) topOnly[x] = 0x3366cc;
  const std::string top = File("top-line.bmp", bmptest::Bmp(4, 4, 24, topOnly));
  const std::string solid = File("solid4.bmp", SolidBmp(4, 4, 0x3366cc));
  ASSERT_EQ(gScreen->LoadSpriteSlot(8, top.c_str(), kKeyColour, false), 1);
  ASSERT_EQ(gScreen->LoadSpriteSlot(9, solid.c_str(), kKeyColour, false), 1);
  EXPECT_EQ(gScreen->SpriteCollision(8, 9, 10, 10, 10, 7), 1);
  EXPECT_EQ(gScreen->SpriteCollision(8, 9, 10, 10, 10, 13), 0);
}

TEST_F(Screen, SpritesDrawAtRoundedUpPositionsAndRotationZeroMatches) {
  const std::string path = File("two.bmp", bmptest::Bmp(2, 2, 24, {0x0000ff, 0x00ff00, 0xff0000, 0xffffff}));
  ASSERT_EQ(gScreen->LoadSpriteSlot(3, path.c_str(), kKeyColour, false), 1);
  EXPECT_EQ(gScreen->TextureWidth(3), 2);
  gScreen->DrawSpriteAt(3, 3.2f, 4.7f);
  gScreen->DrawSpriteRotated(3, 20, 30, 0);
  for (const auto& [x, y] : {std::pair{4, 5}, std::pair{20, 30}}) {
    EXPECT_EQ(Pixel(x, y), 0x0000ffu);
    EXPECT_EQ(Pixel(x + 1, y), 0x00ff00u);
    EXPECT_EQ(Pixel(x, y + 1), 0xff0000u);
    EXPECT_EQ(Pixel(x + 1, y + 1), 0xffffffu);
  }
  EXPECT_EQ(Pixel(3, 4), 0u);
}

std::vector<uint8_t> Header24(uint32_t width, uint32_t height, uint32_t fileSize) {
  std::vector<uint8_t> h = {'B', 'M'};
  for (auto [value, bytes] : {std::pair{fileSize, 4}, {0u, 4}, {54u, 4}, {40u, 4}, {width, 4},
                              {height, 4}, {1u, 2}, {24u, 2}, {0u, 4}, {0u, 4}, {10000u, 4},
                              {10000u, 4}, {0u, 4}, {0u, 4}}) {
    bmptest::PutLE(h, value, bytes);
  }
  return h;
}

TEST_F(Screen, SavedThreeByTwoSpriteIs78Bytes) {
  const std::string source =
      File("three.bmp", bmptest::Bmp(3, 2, 24, {0x010203, 0x040506, 0x070809, 0x0a0b0c, 0x0d0e0f, 0x101112}));
  ASSERT_EQ(gScreen->LoadSpriteSlot(4, source.c_str(), kKeyColour, false), 1);
  const std::string saved = bmptest::TempPath("saved-three.bmp");
  ASSERT_EQ(gScreen->SaveSpriteToFile(4, saved.c_str()), 1);
  std::vector<uint8_t> expected = Header24(3, 2, 78);
  // Bottom line first, blue, green, red (the packed colours' bytes from the
  // top), three zero bytes of padding.
  const uint8_t rows[24] = {0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0, 0, 0,
                            0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0};
  expected.insert(expected.end(), rows, rows + 24);
  EXPECT_EQ(bmptest::ReadFile(saved), expected);

  gScreen->FreeSprite(4);
  EXPECT_EQ(gScreen->SaveSpriteToFile(4, saved.c_str()), 0);
  EXPECT_EQ(gScreen->TextureWidth(4), -1);
}

TEST_F(Screen, SavedScreenIs921654BytesWithTheTopLineLast) {
  gScreen->SetPixel(0, 0, 0x0000ff);
  gScreen->SetPixel(0, kHeight - 1, 0xff0000);
  const std::string saved = bmptest::TempPath("screen.bmp");
  ASSERT_EQ(gScreen->SaveScreen(saved.c_str()), 1);
  const std::vector<uint8_t> bytes = bmptest::ReadFile(saved);
  ASSERT_EQ(bytes.size(), 921654u);
  const std::vector<uint8_t> header = Header24(kWidth, kHeight, 921654);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  EXPECT_EQ(bytes[54], 255);  // bottom-left: blue
  EXPECT_EQ(bytes[56], 0);
  const size_t top = 54 + static_cast<size_t>(kHeight - 1) * kWidth * 3;
  EXPECT_EQ(bytes[top], 0);
  EXPECT_EQ(bytes[top + 2], 255);  // top-left: red
  EXPECT_EQ(gScreen->SaveScreen("/nonexistent-folder/screen.bmp"), 0);
}

// A screenshot or a sprite save over an old file that runs out of room
// leaves the old file byte for byte and nothing beside it, answers 0 and
// logs the path; with room the new file is whole.
TEST_F(Screen, SavesOutOfRoomLeaveTheOldFileWhole) {
  const std::string source = File("big.bmp", bmptest::Bmp(64, 64, 24, std::vector<uint32_t>(64 * 64, 0x336699)));
  ASSERT_EQ(gScreen->LoadSpriteSlot(5, source.c_str(), kKeyColour, false), 1);
  const std::string folder = bmptest::TempPath("saves");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  struct Save {
    const char* what;
    size_t size;
    uint8_t topRightRed;  // the file's last byte
    std::function<int32_t(const char*)> save;
  };
  const Save saves[] = {
      {"screen", 921654, 0, [](const char* path) { return gScreen->SaveScreen(path); }},
      {"sprite", 54 + 64 * 64 * 3, 0x99, [](const char* path) { return gScreen->SaveSpriteToFile(5, path); }},
  };
  const std::vector<uint8_t> old(1200, 'o');
  for (const Save& s : saves) {
    const std::string path = folder + "/" + s.what + ".bmp";
    ASSERT_TRUE(bmptest::WriteFile(path, old));
    DeleteErrorLog();
    {
      FileSizeLimit full(4096);
      EXPECT_EQ(s.save(path.c_str()), 0) << s.what;
    }
    EXPECT_EQ(bmptest::ReadFile(path), old) << s.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << s.what;
    const std::vector<uint8_t> log = bmptest::ReadFile(ErrorLogPath());
    EXPECT_EQ(std::string(log.begin(), log.end()), "# write failed: " + path + "\r\n");

    ASSERT_EQ(s.save(path.c_str()), 1) << s.what;
    const std::vector<uint8_t> saved = bmptest::ReadFile(path);
    ASSERT_EQ(saved.size(), s.size) << s.what;
    EXPECT_EQ(saved[2] | saved[3] << 8 | saved[4] << 16 | saved[5] << 24, static_cast<int>(s.size)) << s.what;
    EXPECT_EQ(saved.back(), s.topRightRed) << s.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << s.what;
    std::filesystem::remove(path);
  }
  std::filesystem::remove_all(folder);
  gScreen->FreeSprite(5);
}

// A load reads the headers and the rows they announce, and the rows once:
// nothing of what follows them in the file.
TEST_F(Screen, LoadsReadOnlyTheImageOfALargeFile) {
  const std::string path = File("trailing-load.bmp", SolidBmp(2, 2, 0x306090));
  ASSERT_EQ(truncate(path.c_str(), bmptest::kLargeFile), 0);
  uint64_t before = bmptest::BytesReadSoFar();
  EXPECT_EQ(gScreen->LoadSpriteSlot(23, path.c_str(), kKeyColour, false), 1);
  EXPECT_LT(bmptest::BytesReadSoFar() - before, bmptest::kFewBuffers);
  before = bmptest::BytesReadSoFar();
  EXPECT_EQ(gScreen->LoadBackground(5, path.c_str()), 1);
  EXPECT_LT(bmptest::BytesReadSoFar() - before, bmptest::kFewBuffers);
  gScreen->FreeSprite(23);
  gScreen->FreeBackground(5);
}

TEST_F(Screen, GrabbedSpriteGetsPowerOfTwoTextureFromThirtyTwo) {
  gScreen->FillRect(100, 100, 132, 109, 0x00ff00);
  ASSERT_EQ(gScreen->GrabScreenIntoSprite(5, 100, 100, 33, 10), 1);
  EXPECT_EQ(gScreen->TextureWidth(5), 64);
  EXPECT_EQ(gScreen->TextureHeight(5), 32);
  EXPECT_EQ(gScreen->ImageWidth(5), 33);
  EXPECT_EQ(gScreen->ImageHeight(5), 10);
  glClear(GL_COLOR_BUFFER_BIT);
  gScreen->DrawSpriteAt(5, 0, 0);
  EXPECT_EQ(Pixel(0, 0), 0x00ff00u);
  EXPECT_EQ(Pixel(32, 9), 0x00ff00u);
}

TEST_F(Screen, BackgroundsAreCutIntoTilesAndDrawnFromTheTopLeft) {
  std::vector<uint32_t> pixels(100 * 70, 0x804020);
  pixels[69 * 100 + 99] = 0x00ffff;
  const std::string path = File("back.bmp", bmptest::Bmp(100, 70, 24, pixels));
  ASSERT_EQ(gScreen->LoadBackground(2, path.c_str()), 1);
  EXPECT_EQ(gScreen->BackgroundColumns(2), 2);
  EXPECT_EQ(gScreen->BackgroundRows(2), 2);
  gScreen->DrawBackground(2);
  EXPECT_EQ(Pixel(0, 0), 0x804020u);
  EXPECT_EQ(Pixel(99, 69), 0x00ffffu);
  // Past the image the tile is transparent; the texel next to the edge took
  // the edge's colour, the one after it stays empty (and the alpha test is
  // off for backgrounds, so both show).
  EXPECT_EQ(Pixel(100, 0), 0x804020u);
  EXPECT_EQ(Pixel(102, 0), 0u);

  const std::string huge = File("huge.bmp", SolidBmp(4097, 1, 0x111111));
  EXPECT_EQ(gScreen->LoadBackground(2, huge.c_str()), 0);
  EXPECT_EQ(gScreen->BackgroundColumns(2), 2);  // left as it was
  gScreen->FreeBackground(2);
  EXPECT_EQ(gScreen->BackgroundColumns(2), 0);
}

// Drawing a background, loaded or empty, leaves texturing off on unit 1 and
// on on unit 0, and the alpha test on, whatever the binding left before.
TEST_F(Screen, BackgroundLeavesUnitOneOffAndTheAlphaTestOnEvenWhenEmpty) {
  ASSERT_NE(gGLExtensions.activeTexture, nullptr);
  const std::string sprite = File("unit-sprite.bmp", SolidBmp(2, 2, 0x00ff00));
  ASSERT_EQ(gScreen->LoadSpriteSlot(20, sprite.c_str(), kKeyColour, false), 1);
  const std::string back = File("small-back.bmp", SolidBmp(8, 8, 0x204080));
  ASSERT_EQ(gScreen->LoadBackground(3, back.c_str()), 1);
  gScreen->FreeBackground(4);
  for (int32_t slot : {3, 4}) {
    gScreen->BindSpriteTexture(20, 20, 0);
    gScreen->BindSpriteTexture(-1, 20, 0);  // unit 0 off, unit 1 on
    glDisable(GL_ALPHA_TEST);
    gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_2D);
    gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
    gScreen->DrawBackground(slot);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST)) << slot;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << slot;
    gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << slot;
    gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  }
  gScreen->FreeBackground(3);
  gScreen->FreeSprite(20);
}

// GL hands a deleted texture name out again; a slot freed twice must not
// delete it from under the slot that got it.
TEST_F(Screen, FreeingASlotTwiceLeavesATextureThatReusedItsNameAlone) {
  const std::string first = File("first.bmp", SolidBmp(2, 2, 0x0000ff));
  const std::string second = File("second.bmp", SolidBmp(2, 2, 0x00ff00));
  ASSERT_EQ(gScreen->LoadSpriteSlot(21, first.c_str(), kKeyColour, false), 1);
  gScreen->FreeSprite(21);
  EXPECT_EQ(gScreen->TextureName(21), 0u);
  EXPECT_EQ(gScreen->TextureWidth(21), -1);
  ASSERT_EQ(gScreen->LoadSpriteSlot(22, second.c_str(), kKeyColour, false), 1);
  gScreen->FreeSprite(21);
  EXPECT_EQ(gScreen->TextureWidth(21), -1);
  EXPECT_EQ(gScreen->ImageWidth(21), 2);  // image size stays recorded
  EXPECT_TRUE(glIsTexture(gScreen->TextureName(22)));
  EXPECT_TRUE(glIsTexture(gScreen->MipmapTextureName(22)));
  gScreen->DrawSpriteAt(22, 0, 0);
  EXPECT_EQ(Pixel(1, 1), 0x00ff00u);
  gScreen->FreeSprite(22);
}

TEST_F(Screen, GrabbedScreenBackgroundHasRowsOfHalvingHeights) {
  gScreen->GrabBackground(6);
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (maxSide >= 1024) {
    EXPECT_EQ(gScreen->BackgroundColumns(6), 1);
    EXPECT_EQ(gScreen->BackgroundRows(6), 4);  // 256, 128, 64, 32 lines
  }
  gScreen->FreeBackground(6);
}

// Every pixel names its own position, so a grabbed tile drawn one pixel off,
// or a seam that blends two tiles, shows.
TEST_F(Screen, GrabbedBackgroundRedrawsEveryPixelAcrossItsTileSeams) {
  auto colour = [](int x, int y) {
    return PackColour(x & 255, y & 255, ((x >> 8) | (y >> 8) << 2) * 32);
  };
  std::vector<uint32_t> picture(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture[static_cast<size_t>(y) * kWidth + x] = colour(x, y);
  // Buffer rows bottom-up from the window's bottom-left corner, which the 2D
  // projection puts at (0, -height); each value's bytes are red, green, blue, 0.
  std::vector<uint32_t> rows(picture.size());
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(&picture[static_cast<size_t>(kHeight - 1 - y) * kWidth], kWidth, &rows[static_cast<size_t>(y) * kWidth]);
  for (uint32_t& value : rows) value |= 0xff000000u;
  glRasterPos2f(0.0f, -static_cast<float>(kHeight));
  glDrawPixels(kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());

  gScreen->GrabBackground(0);
  glClear(GL_COLOR_BUFFER_BIT);
  gScreen->DrawBackground(0);
  std::vector<uint32_t> drawn(picture.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const PackedColour got = drawn[static_cast<size_t>(kHeight - 1 - y) * kWidth + x] & 0xffffffu;
      if (got != colour(x, y) && wrong++ < 5) ADD_FAILURE() << x << "," << y << ": " << std::hex << got;
    }
  }
  EXPECT_EQ(wrong, 0);
  gScreen->FreeBackground(0);
}

// A 2D-like projection: the GL point (x, -y) is the screen point (x, y).
// Projected text is centred on that point and stands on it; a strip of size
// 1 with the identity camera puts square glyphs of the glyph width there.
TEST_F(Screen, ThreeDimensionalTextDrawsTheSameGlyphsInBothModes) {
  const std::string path = File("font3d.bmp", FontImage(256));
  ASSERT_EQ(gScreen->LoadSpriteSlot(OpenGLRainbows::kFontSlotBase + 2, path.c_str(), 0, false), 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gScreen->PrintText3D(2, "\xC8" "A", 100, -50, 0, 0);
  // Two glyphs of 8 x 16 centred on x 100, standing on line 50.
  EXPECT_EQ(Pixel(96, 42), GlyphColour(200));
  EXPECT_EQ(Pixel(104, 42), GlyphColour('A'));
  EXPECT_EQ(Pixel(91, 42), 0u);
  gScreen->PrintText3D(2, "\xC8" "A", 300, -200, 0, 1);
  // The strip starts one glyph left of x 300 and rises 8 lines above y 200.
  EXPECT_EQ(Pixel(296, 196), GlyphColour(200));
  EXPECT_EQ(Pixel(304, 196), GlyphColour('A'));
  EXPECT_EQ(Pixel(296, 201), 0u);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// A triangle fan over a square; vertices in the key colour get alpha 0 and
// fall to the 2D alpha test.
TEST_F(Screen, PolygonBatchFillsItsFanUnlessKeyColoured) {
  const struct {
    PackedColour colour;
    PackedColour drawn;
  } cases[] = {{0x3050f0, 0x3050f0}, {kKeyColour, 0}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    gScreen->BeginPolygon(-1);
    gScreen->AddPolygonVertex(10, 10, 0, 0, c.colour);
    gScreen->AddPolygonVertex(10, 20, 0, 0, c.colour);
    gScreen->AddPolygonVertex(20, 20, 0, 0, c.colour);
    gScreen->AddPolygonVertex(20, 10, 0, 0, c.colour);
    gScreen->EndPolygon();
    EXPECT_EQ(Pixel(15, 15), c.drawn) << c.colour;
    EXPECT_EQ(Pixel(25, 15), 0u);
  }
}

// A flat height field gives the normal (0, 0, 1) everywhere: 127, 127, 255.
// Sprites get a mipmapped texture as well, fonts do not.
TEST_F(Screen, NormalMapLoadAndMipmappedTextures) {
  const std::string path = File("flat.bmp", SolidBmp(4, 4, 0x404040));
  ASSERT_EQ(gScreen->LoadSpriteSlot(7, path.c_str(), kKeyColour, true), 1);
  EXPECT_NE(gScreen->MipmapTextureName(7), 0u);
  gScreen->DrawSpriteAt(7, 0, 0);
  EXPECT_EQ(Pixel(1, 1), 0xff7f7fu);
  ASSERT_EQ(gScreen->LoadSpriteSlot(OpenGLRainbows::kFontSlotBase + 4, path.c_str(), 0, true), 1);
  EXPECT_EQ(gScreen->MipmapTextureName(OpenGLRainbows::kFontSlotBase + 4), 0u);
}

// With the identity camera a billboard of a 4 x 4 image at scale 1 is 2
// wide and 2 high, standing on its point; the binding is put back.
TEST_F(Screen, BillboardStandsOnItsPointAndRestoresTheBinding) {
  const std::string path = File("board.bmp", SolidBmp(4, 4, 0x00c0ff));
  ASSERT_EQ(gScreen->LoadSpriteSlot(12, path.c_str(), kKeyColour, false), 1);
  gScreen->BindSpriteTexture(3, -1, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gScreen->DrawSpriteBillboard(12, 50, -60, 0, 1);
  EXPECT_EQ(gScreen->BoundSprite(), 3);
  const struct {
    int x, y;
    bool drawn;
  } cases[] = {{49, 58, true}, {50, 59, true}, {48, 59, false}, {51, 59, false}, {49, 60, false}, {49, 57, false}};
  for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.drawn ? 0x00c0ffu : 0u) << c.x << "," << c.y;
}

// Asking for the mode the window is already in toggles nothing and only sets
// the flag again. Run in a fresh copy of this program with its own window,
// since the display may not go back to the same window afterwards. Where
// the display cannot switch at all, only the flags are checked.
void FullScreenRequestsTwice() {
  auto inFullScreen = [] {
    const SDL_Surface* surface = SDL_GetVideoSurface();
    return surface != nullptr && (surface->flags & SDL_FULLSCREEN) != 0;
  };
  const bool switches = (gScreen->EnterFullScreen(), inFullScreen());
  const struct {
    int32_t (OpenGLRainbows::*request)();
    bool flag;
  } steps[] = {{&OpenGLRainbows::EnterFullScreen, true},
               {&OpenGLRainbows::LeaveFullScreen, false},
               {&OpenGLRainbows::LeaveFullScreen, false}};
  int failures = 0;
  for (const auto& step : steps) {
    if (((*gScreen).*step.request)() != 1 || gScreen->FullScreen() != step.flag ||
        (switches && inFullScreen() != step.flag)) {
      fprintf(stderr, "wrong mode after a request for %s\n", step.flag ? "full screen" : "window");
      ++failures;
    }
  }
  exit(failures == 0 ? 0 : 1);
}

TEST(ScreenFullScreenDeathTest, RequestForTheCurrentModeOnlySetsTheFlag) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  EXPECT_EXIT(FullScreenRequestsTwice(), ::testing::ExitedWithCode(0), "");
}

// The screen prints one line per entry point it looks up, in this order.
TEST_F(Screen, ExtensionLookUpPrintsOneLinePerEntryPoint) {
  ::testing::internal::CaptureStdout();
  LookUpGLExtensions();
  fflush(stdout);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const GLExtensionEntries& gl = gGLExtensions;
  const std::pair<const char*, bool> entries[] = {
      {"glActiveTextureARB", gl.activeTexture != nullptr},
      {"glMultiTexCoord2fARB", gl.multiTexCoord2f != nullptr},
      {"glClientActiveTextureARB", gl.clientActiveTexture != nullptr},
      {"glGenBuffersARB", gl.genBuffers != nullptr},
      {"glBindBufferARB", gl.bindBuffer != nullptr},
      {"glBufferDataARB", gl.bufferData != nullptr},
      {"glDeleteBuffersARB", gl.deleteBuffers != nullptr},
      {"glMapBufferARB", gl.mapBuffer != nullptr},
      {"glUnmapBufferARB", gl.unmapBuffer != nullptr}};
  std::string expected;
  for (const auto& [name, found] : entries)
    expected += std::string("ext: ") + name + "   [" + (found ? " OK " : "FAIL") + "]\n";
  // Without the multitexture extension nothing is looked up or printed.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr || strstr(extensions, "GL_ARB_multitexture") == nullptr) expected.clear();
  EXPECT_EQ(printed, expected);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void PushKey(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

TEST_F(Screen, QuitAndEscapeKeyEventsStopTheEventPump) {
  PushQuit();
  EXPECT_EQ(gScreen->PumpEvents(), 0);
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(gScreen->PumpEvents(), 0);
  PushKey(SDLK_a);
  EXPECT_EQ(gScreen->PumpEvents(), 1);
  PushQuit();
  EXPECT_EQ(gScreen->ShowFrame(), 0.0);
  EXPECT_GT(gScreen->ShowFrame(), 0.0);
}

TEST_F(Screen, QuitDuringACrossFadeIsReported) {
  gScreen->GrabBackground(0);
  gScreen->GrabBackground(1);
  PushQuit();
  EXPECT_FALSE(gScreen->CrossFade(0, 1));
  EXPECT_TRUE(gScreen->CrossFade(0, 1));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  gScreen->FreeBackground(0);
  gScreen->FreeBackground(1);
}

}  // namespace
