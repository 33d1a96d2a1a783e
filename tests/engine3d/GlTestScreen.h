// A real screen and engine for the 3D tests that draw (under Xvfb), and
// reading what they drew before the present: one pixel of the back buffer,
// addressed from the top-left as the 2D commands address the screen.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace backbuffer {

// Opens the window once per test program; call through ASSERT_NO_FATAL_FAILURE.
inline void OpenTestScreen(int width, int height) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  gScreen.Construct();
  ASSERT_EQ(gScreen->OpenScreen(0, width, height, 24, 60), 1);
  gScreen->SetAlphaMode(0);
  gEngine3D.Construct(gScreen.Get());
}

struct Pixel {
  int r, g, b;
};

inline Pixel ReadPixel(int x, int y, int screenHeight) {
  unsigned char rgb[3] = {0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, screenHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2]};
}

inline bool IsBlack(Pixel p) { return p.r < 20 && p.g < 20 && p.b < 20; }

}  // namespace backbuffer
