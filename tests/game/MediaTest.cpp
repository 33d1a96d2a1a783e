// The media that mkmedia makes for the program: they load through the
// engine's and the screen's own readers and fit the scene the game draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine3d/MeshObject.h"
#include "runtime/screen2d/BmpReader.h"

namespace {

const std::string kMedia = PONDLE_MEDIA_DIR;

std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::vector<uint8_t> bytes;
  FILE* f = fopen((kMedia + "/" + name).c_str(), "rb");
  if (f != nullptr) {
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    fclose(f);
  }
  return bytes;
}

bool ReadMediaBmp(const std::string& name, BmpImage& image) {
  FILE* f = fopen((kMedia + "/" + name).c_str(), "rb");
  if (f == nullptr) return false;
  const bool read = ReadBmp(f, image);
  fclose(f);
  return read;
}

struct Extent {
  float low[3] = {1e9f, 1e9f, 1e9f};
  float high[3] = {-1e9f, -1e9f, -1e9f};
};

Extent FrameExtent(const MeshObject& mesh, int frame) {
  Extent e;
  const MeshFrame& f = mesh.frames[frame];
  for (int32_t i = 0; i < f.corners.Count(); ++i) {
    if (IsSpecialColour(mesh.palette[f.corners[i].colourIndex])) continue;
    float p[3];
    f.CornerPosition(f.corners[i], p);
    for (int axis = 0; axis < 3; ++axis) {
      e.low[axis] = std::min(e.low[axis], p[axis]);
      e.high[axis] = std::max(e.high[axis], p[axis]);
    }
  }
  return e;
}

TEST(Media, MeshesLoadAndFitTheScene) {
  // Quantising keeps a position within 1/255 of its frame's span per axis.
  const struct {
    const char* file;
    int frames;
    float low[3], high[3];  // frame 0
    float slack;
  } cases[] = {
      // Unit width and depth, top at 0.
      {"platform.xmo", 1, {-0.5f, -0.22f, -0.5f}, {0.5f, 0.0f, 0.5f}, 0.01f},
      // Seven rows of 0.99 high, outside the platforms' -3..3.
      {"wall.xmo", 1, {-5.0f, 0.0f, -1.2f}, {5.0f, 6.93f, 0.8f}, 0.05f},
      // Top at the water level, deep enough to cover 50 rows at scale 6.
      // and from behind the walls to in front of everything.
      {"water.xmo", 1, {-0.5f, -10.0f, -1.5f}, {0.5f, 0.0f, 0.5f}, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MeshObject mesh;
    ASSERT_TRUE(mesh.LoadFile((kMedia + "/" + c.file).c_str()));
    ASSERT_EQ(mesh.frames.Count(), c.frames);
    for (int f = 1; f < c.frames; ++f) EXPECT_EQ(mesh.frames[f].corners.Count(), mesh.frames[0].corners.Count());
    const Extent e = FrameExtent(mesh, 0);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(e.low[axis], c.low[axis], c.slack) << "axis " << axis;
      EXPECT_NEAR(e.high[axis], c.high[axis], c.slack) << "axis " << axis;
    }
  }
}

TEST(Media, FrogSitsOnItsPlatformAndHasSevenPoses) {
  MeshObject mesh;
  ASSERT_TRUE(mesh.LoadFile((kMedia + "/frog1.xmo").c_str()));
  ASSERT_EQ(mesh.frames.Count(), 7);
  for (int f = 1; f < 7; ++f) EXPECT_EQ(mesh.frames[f].corners.Count(), mesh.frames[0].corners.Count());
  // Drawn at a quarter size 0.375 above its platform's top: the feet of the
  // sitting frog are at -1.5.
  const Extent sitting = FrameExtent(mesh, 0);
  EXPECT_NEAR(sitting.low[1], -1.5f, 0.02f);
  EXPECT_LT(sitting.high[0], 1.6f);
  // Stretched in the jump (frame 3): the hind feet reach far below the seat.
  EXPECT_LT(FrameExtent(mesh, 3).low[1], FrameExtent(mesh, 0).low[1] - 1.0f);
}

TEST(Media, PicturesHaveTheirSizesAndTransparency) {
  const struct {
    const char* file;
    int width, height;
    bool keyedCorner;  // the top-left pixel is the transparent key colour
  } cases[] = {
      {"frog1.bmp", 64, 64, false},   {"wall.bmp", 64, 64, false},    {"wall2.bmp", 64, 64, false},
      {"water.bmp", 64, 64, false},   {"frogsmal.bmp", 32, 32, true}, {"platsmal.bmp", 64, 8, true},
      {"platsmal2.bmp", 64, 8, true}, {"smalfont.bmp", 192, 128, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    BmpImage layout;
    ASSERT_TRUE(ReadMediaBmp(c.file, layout));
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    const PackedColour corner = BmpPixel(layout, c.height - 1, 0);
    EXPECT_EQ(corner == kKeyColour, c.keyedCorner);
    // Sprites are opaque in the middle.
    EXPECT_NE(BmpPixel(layout, c.height / 2, c.width / 2), kKeyColour);
  }
}

TEST(Media, FontIsA128GlyphFontWithBlankSpace) {
  BmpImage layout;
  ASSERT_TRUE(ReadMediaBmp("smalfont.bmp", layout));
  ASSERT_GT(layout.width, layout.height);  // 128 glyphs in 8 rows of 16
  const int cellWidth = layout.width / 16, cellHeight = layout.height / 8;
  auto inkInCell = [&](int code) {
    int ink = 0;
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < cellWidth; ++x)
        ink += BmpPixel(layout, layout.height - 1 - ((code / 16) * cellHeight + y), (code % 16) * cellWidth + x) != 0;
    return ink;
  };
  EXPECT_EQ(inkInCell(' '), 0);
  EXPECT_GT(inkInCell('P'), 10);
  EXPECT_GT(inkInCell('0'), 10);
}

TEST(Media, JumpSoundIsMono16BitPcm) {
  const std::vector<uint8_t> b = ReadBytes("frog.wav");
  ASSERT_GT(b.size(), 44u);
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1u);   // PCM
  EXPECT_EQ(u16(22), 1u);   // mono
  EXPECT_EQ(u16(34), 16u);  // bits
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32(40), b.size() - 44);
  size_t loud = 0;
  for (size_t at = 44; at + 1 < b.size(); at += 2) loud += static_cast<int16_t>(u16(at)) > 8000;
  EXPECT_GT(loud, 100u);
}

}  // namespace
