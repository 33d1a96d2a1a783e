// The graphics fixture's device and back buffer, with the process and the
// runtime's current directory both in the device root, so that media names
// resolve to the same files on the host and on the device, with the
// commands' shared state emptied, and with the screen object the program's
// static construction makes (its sprite slots follow the sprites and fonts).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/handheld/FileAccess.h"
#include "platform/handheld/commands/Background.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/platform/handheld/commands/RuntimeStandIns.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

class CommandsTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(getcwd(previousDirectory_, sizeof previousDirectory_), previousDirectory_);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    strcpy(RuntimeCurrentDirectory, "\\");
    gScreen.Construct();
    for (SpriteImage& sprite : SpriteImages) sprite.Release();
    for (FontTable& font : FontTables) font.ReleaseGlyphs();
    BackgroundSprite.Release();
    CurrentFontSlot = 0;
    SpritesChangedFlag = 0;
    standin::Forget();
  }

  void TearDown() override {
    ASSERT_EQ(chdir(previousDirectory_), 0);
    RuntimeCurrentDirectory[0] = 0;
    GraphicsTest::TearDown();
  }

  // A 24-bit BMP from rows of 0xRRGGBB, row 0 at the top; stored bottom-up,
  // or top down with a negative height.
  static std::vector<uint8_t> Bmp24(const std::vector<std::vector<uint32_t>>& rows, bool topDown = false) {
    const int32_t width = static_cast<int32_t>(rows[0].size());
    const int32_t height = static_cast<int32_t>(rows.size());
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    Bytes bytes = BmpHeaders({width, topDown ? -height : height, 24}, stride * height);
    for (int32_t stored = 0; stored < height; ++stored) {
      const int32_t y = topDown ? stored : height - 1 - stored;
      for (const uint32_t rgb : rows[y]) bytes.U8(rgb & 0xFF).U8(rgb >> 8 & 0xFF).U8(rgb >> 16);
      for (uint32_t pad = width * 3; pad < stride; ++pad) bytes.U8(0);
    }
    return bytes.data;
  }

  static std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint32_t rgb) {
    return Bmp24(std::vector<std::vector<uint32_t>>(height, std::vector<uint32_t>(width, rgb)));
  }

  // The columns of row y that are not the paper colour.
  std::vector<int32_t> InkedColumns(int32_t y) const {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < gDisplay.width; ++x)
      if (Screen(x, y) != kPaper) columns.push_back(x);
    return columns;
  }

  std::vector<int32_t> InkedRows(int32_t x) const {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < gDisplay.height; ++y)
      if (Screen(x, y) != kPaper) rows.push_back(y);
    return rows;
  }

  bool ScreenIsPaper() const {
    for (const uint16_t pixel : screen_)
      if (pixel != kPaper) return false;
    return true;
  }

  static std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> values;
    for (int32_t v = first; v <= last; ++v) values.push_back(v);
    return values;
  }

 private:
  char previousDirectory_[4096] = {};
};
