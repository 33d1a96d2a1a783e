// Textured 2D polygons and the software GL's texture names in whole
// handheld programs: a polygon shows its sprite whether or not a 3D pass
// came first, and refilling fonts and sprites round after round leaves no
// texture behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HandheldRun.h"

namespace {

struct Rgb {
  uint8_t red, green, blue;
};

// A 24-bit colour on the RGB565 screen: the top bits of each channel.
uint16_t Rgb565(Rgb c) { return static_cast<uint16_t>((c.red >> 3) << 11 | (c.green >> 2) << 5 | c.blue >> 3); }

// Low bits set in every channel, so that a colour that is not truncated
// channel by channel shows.
constexpr Rgb kTopLeft{0xC8, 0x64, 0x37}, kTopRight{0x2F, 0xD3, 0x91}, kBottomLeft{0x5B, 0x1E, 0xE6},
    kBottomRight{0xF1, 0xB7, 0x0C};

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A 16 x 16 24-bit BMP in four 8 x 8 quarters; rows are stored bottom-up.
std::string QuartersBmp(Rgb topLeft, Rgb topRight, Rgb bottomLeft, Rgb bottomRight) {
  constexpr int kSide = 16;
  std::string bmp = "BM";
  PutLe(bmp, 54 + kSide * kSide * 3, 4);
  PutLe(bmp, 0, 4);
  PutLe(bmp, 54, 4);
  PutLe(bmp, 40, 4);
  PutLe(bmp, kSide, 4);
  PutLe(bmp, kSide, 4);
  PutLe(bmp, 1, 2);
  PutLe(bmp, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(bmp, 0, 4);
  for (int stored = 0; stored < kSide; ++stored) {
    const bool top = kSide - 1 - stored < kSide / 2;
    for (int x = 0; x < kSide; ++x) {
      const Rgb c = top ? (x < kSide / 2 ? topLeft : topRight) : (x < kSide / 2 ? bottomLeft : bottomRight);
      bmp += static_cast<char>(c.blue);
      bmp += static_cast<char>(c.green);
      bmp += static_cast<char>(c.red);
    }
  }
  return bmp;
}

// Runs the test game in `mode` with the pictures beside the program file;
// `settings` are more environment settings for the game.
ProgramResult RunGame(HandheldRun& run, const std::string& mode,
                      const std::vector<std::pair<std::string, std::string>>& settings) {
  const std::string folder = run.Root() + "/Program Files/Pondle";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/quarters.bmp", std::ios::binary)
      << QuartersBmp(kTopLeft, kTopRight, kBottomLeft, kBottomRight);
  std::ofstream(folder + "/turned.bmp", std::ios::binary)
      << QuartersBmp(kBottomRight, kBottomLeft, kTopRight, kTopLeft);
  run.Program().SetEnv("CORVANE_FRAME_MODE", mode);
  for (const auto& [name, value] : settings) run.Program().SetEnv(name, value);
  return run.Run(FRAME_GAME, "");
}

// The test game draws each sprite's whole picture on a 40-pixel square:
// sprite 1 at (20, 20) and sprite 2 at (80, 20). Each quarter of a square
// shows that quarter of the picture, upright as on the desktop.
TEST(HandheldSlotTextures, TexturedPolygonShowsItsSpriteWithOrWithoutAnEarlier3DPass) {
  struct Case {
    const char* what;
    bool passFirst;
  };
  for (const Case& c : {Case{"no 3D pass", false}, Case{"sprites filled after the last 3D pass", true}}) {
    SCOPED_TRACE(c.what);
    HandheldRun run;
    const ProgramResult result =
        RunGame(run, "sprite-polygons", {{"CORVANE_3D_PASS_FIRST", c.passFirst ? "1" : "0"}});
    ASSERT_TRUE(result.exited && result.status == 0) << result.err;
    ASSERT_TRUE(run.LoadFrame());
    struct Quarter {
      const char* where;
      int dx, dy;
      Rgb colour;
    };
    const Quarter quarters[] = {{"top left", 10, 10, kTopLeft},
                                {"top right", 30, 10, kTopRight},
                                {"bottom left", 10, 30, kBottomLeft},
                                {"bottom right", 30, 30, kBottomRight}};
    for (const int left : {20, 80}) {
      for (const Quarter& q : quarters) {
        EXPECT_EQ(run.Pixel(left + q.dx, 20 + q.dy), Rgb565(q.colour)) << "square at " << left << ", " << q.where;
      }
    }
  }
}

// A refill deletes the picture's old texture. Whether it falls between
// draws or between a lend and the draw that binds the slot (inside a 3D
// pass, inside a polygon), nothing may bind the deleted name again, which
// would bring it back as a new, never deleted texture: the live names after
// the last round are those after the first.
TEST(HandheldSlotTextures, RefillingFontsAndSpritesLeavesNoTextureBehind) {
  struct Case {
    const char* where;
    const char* firstCount;
  };
  // Between: the pictures of fonts 0 and 3 and the sprite, lent by the 3D
  // pass that ends each round. Inside: every lent texture was refilled away.
  for (const Case& c : {Case{"between", "300/100"}, Case{"in-3d", "0/100"}, Case{"in-polygon", "0/100"}}) {
    SCOPED_TRACE(c.where);
    HandheldRun run;
    const ProgramResult result = RunGame(run, "refills", {{"CORVANE_REFILL_WHERE", c.where}});
    ASSERT_TRUE(result.exited && result.status == 0) << result.err;
    const std::vector<std::string> log = run.LogLines();
    std::vector<std::string> counts;
    for (auto at = log.begin(); (at = std::find(at, log.end(), "live textures")) != log.end(); ++at)
      if (at + 1 != log.end()) counts.push_back(at[1]);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], c.firstCount);
    EXPECT_EQ(counts[1], counts[0]);
  }
}

}  // namespace
