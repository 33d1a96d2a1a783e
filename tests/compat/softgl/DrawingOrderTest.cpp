// GL drawing lands in the program's back buffer, over and under CPU drawing
// in the order the calls were made.
#include <cmath>

#include "SoftGlFixture.h"
#include "compat/softgl/SoftGlTestHooks.h"

namespace {

// One vertex of the 2D polygon batch: 32 bytes, position, texture
// coordinates, colour.
struct BatchVertex {
  float x, y, u, v, red, green, blue, alpha;
};
static_assert(sizeof(BatchVertex) == 32);

// Texel (row, column) of the test image: constant over 4 x 4 blocks, so a
// sample taken at a block's centre does not depend on rounding.
std::uint16_t Texel(int row, int column) {
  const int blockRow = row / 4;
  const int blockColumn = column / 4;
  return Rgb565(blockRow & 31, blockColumn, (blockRow * 3 + blockColumn) & 31);
}

std::uint16_t CpuPattern(int x, int y) {
  return Rgb565((x * 5 + y) & 31, (y * 3) & 63, (x ^ y) & 31);
}

// Twice the signed area of (a, b, p): positive when p is left of a -> b.
double Edge(const BatchVertex& a, const BatchVertex& b, double px, double py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

}  // namespace

TEST_F(SoftGlTest, TexturedTriangleDrawsOverCpuPixelsAndKeepsTheRest) {
  softgl::PrepareCpuDrawing();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) frame_[Index(x, y)] = CpuPattern(x, y);
  }

  std::vector<std::uint16_t> image(softgl::kTextureSide * softgl::kTextureSide);
  for (int row = 0; row < softgl::kTextureSide; ++row) {
    for (int column = 0; column < softgl::kTextureSide; ++column) {
      image[row * softgl::kTextureSide + column] = Texel(row, column);
    }
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  softgl::WriteTextureImage(image.data());
  glEnable(GL_TEXTURE_2D);

  // s and t are the window position divided by 64, so the pixel at (x, y)
  // samples texel column 4x + 2 and, counting t from the bottom, the block
  // centred 4y + 2 rows up: image row 255 - (4y + 2), block row 63 - y.
  BatchVertex corners[3] = {{4.25f, 3.75f, 0, 0, 1, 1, 1, 1},
                            {60.75f, 6.25f, 0, 0, 1, 1, 1, 1},
                            {12.5f, 45.25f, 0, 0, 1, 1, 1, 1}};
  for (BatchVertex& corner : corners) {
    corner.u = corner.x / 64;
    corner.v = corner.y / 64;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &corners[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &corners[0].u);
  glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &corners[0].red);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 3);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glFlush();

  int inside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      const double e0 = Edge(corners[0], corners[1], cx, cy);
      const double e1 = Edge(corners[1], corners[2], cx, cy);
      const double e2 = Edge(corners[2], corners[0], cx, cy);
      // The corners are chosen so that no pixel centre lies on an edge.
      ASSERT_GT(std::min({std::abs(e0), std::abs(e1), std::abs(e2)}), 0.05) << x << "," << y;
      const bool covered = e0 > 0 && e1 > 0 && e2 > 0;
      inside += covered;
      const std::uint16_t expected = covered ? Texel(255 - (4 * y + 2), 4 * x + 2) : CpuPattern(x, y);
      ASSERT_EQ(Pixel(x, y), expected) << "pixel " << x << "," << y << (covered ? " inside" : " outside");
    }
  }
  EXPECT_GT(inside, 500);
}

TEST_F(SoftGlTest, CpuAndGlDrawingShowInCallOrder) {
  std::vector<std::uint16_t> expected = Filled(kGrey);
  CpuPaint(0, 0, kWidth, kHeight, kGrey);

  GlQuad(8, 8, 40, 40, 0, 1, 0, 0);
  Paint(expected, 8, 8, 40, 40, kRed);

  CpuPaint(24, 16, 56, 32, kBlue);
  Paint(expected, 24, 16, 56, 32, kBlue);

  GlQuad(32, 0, 48, 24, 0, 0, 1, 0);
  Paint(expected, 32, 0, 48, 24, kGreen);
  glFlush();
  EXPECT_EQ(frame_, expected);

  // The next frame's flush with no GL drawing since leaves CPU drawing alone.
  CpuPaint(0, 40, 16, 48, kYellow);
  Paint(expected, 0, 40, 16, 48, kYellow);
  glFlush();
  EXPECT_EQ(frame_, expected);
}

TEST_F(SoftGlTest, WindowOriginIsTheFirstPixelOfTheLastRow) {
  struct Case {
    int x, y;
    std::size_t bufferIndex;
  };
  const Case cases[] = {
      {0, 0, (kHeight - 1) * kWidth},
      {kWidth - 1, 0, kHeight * kWidth - 1},
      {0, kHeight - 1, 0},
      {kWidth - 1, kHeight - 1, kWidth - 1},
      {5, 2, (kHeight - 3) * kWidth + 5},
  };
  CpuPaint(0, 0, kWidth, kHeight, 0);
  glColor3f(1, 1, 0);
  glBegin(GL_POINTS);
  for (const Case& c : cases) glVertex3f(c.x + 0.5f, c.y + 0.5f, 0);
  glEnd();
  glFlush();
  std::vector<std::uint16_t> expected(kWidth * kHeight, 0);
  for (const Case& c : cases) expected[c.bufferIndex] = kYellow;
  EXPECT_EQ(frame_, expected);
}

TEST_F(SoftGlTest, FramesFlushAndClearOnlyTheDepth) {
  softgl::testing::StartCallJournal();
  glEnable(GL_DEPTH_TEST);

  // Frame 1: a near red quad, then the present call's flush and depth clear.
  CpuPaint(0, 0, kWidth, kHeight, 0);
  GlQuad(10, 10, 30, 30, 0.5f, 1, 0, 0);
  glFlush();
  glClear(GL_DEPTH_BUFFER_BIT);
  std::vector<std::uint16_t> expected = Filled(0);
  Paint(expected, 10, 10, 30, 30, kRed);
  EXPECT_EQ(frame_, expected);

  // Frame 2: the CPU clears to blue; a farther green quad over the same
  // place shows, because the depth of frame 1 is gone.
  CpuPaint(0, 0, kWidth, kHeight, kBlue);
  GlQuad(10, 10, 30, 30, -0.5f, 0, 1, 0);
  glFlush();
  expected = Filled(kBlue);
  Paint(expected, 10, 10, 30, 30, kGreen);
  EXPECT_EQ(frame_, expected);

  EXPECT_EQ(softgl::testing::CallJournal(),
            (std::vector<std::string>{"glFlush", "glClear 0x100", "glFlush"}));
}
