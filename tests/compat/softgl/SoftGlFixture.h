// A software GL context over a small back buffer, with GL coordinates that
// are window pixels (x to the right, y up from the last row).
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compat/softgl/SoftGl.h"

constexpr std::uint16_t Rgb565(int red5, int green6, int blue5) {
  return static_cast<std::uint16_t>(red5 << 11 | green6 << 5 | blue5);
}

constexpr std::uint16_t kRed = Rgb565(31, 0, 0);
constexpr std::uint16_t kGreen = Rgb565(0, 63, 0);
constexpr std::uint16_t kBlue = Rgb565(0, 0, 31);
constexpr std::uint16_t kYellow = Rgb565(31, 63, 0);
constexpr std::uint16_t kGrey = Rgb565(16, 32, 16);

class SoftGlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    context_ = softgl::CreateContext(kWidth, kHeight, 16, frame_.data());
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(softgl::MakeCurrent(context_, 0));
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void TearDown() override { softgl::DeleteContext(context_); }

  // The back-buffer pixel under window position (x, y); row 0 of the buffer
  // is the top, window y = 0 the bottom.
  static int Index(int x, int y) { return (kHeight - 1 - y) * kWidth + x; }
  std::uint16_t Pixel(int x, int y) const { return frame_[Index(x, y)]; }

  // Fills window rectangle [x0, x1) x [y0, y1) of `picture` with `colour`:
  // the CPU's drawing, and the expected pictures.
  static void Paint(std::vector<std::uint16_t>& picture, int x0, int y0, int x1, int y1,
                    std::uint16_t colour) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) picture[Index(x, y)] = colour;
    }
  }

  void CpuPaint(int x0, int y0, int x1, int y1, std::uint16_t colour) {
    softgl::PrepareCpuDrawing();
    Paint(frame_, x0, y0, x1, y1, colour);
  }

  // A GL quad covering exactly the pixels of [x0, x1) x [y0, y1).
  static void GlQuad(int x0, int y0, int x1, int y1, float z, float red, float green, float blue) {
    glColor3f(red, green, blue);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
  }

  static std::vector<std::uint16_t> Filled(std::uint16_t colour) {
    return std::vector<std::uint16_t>(kWidth * kHeight, colour);
  }

  softgl::Context* context_ = nullptr;
  std::vector<std::uint16_t> frame_ = std::vector<std::uint16_t>(kWidth * kHeight);
};
