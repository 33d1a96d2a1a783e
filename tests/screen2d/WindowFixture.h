// A 640 x 480 window opened once per test program, and a fixture that
// starts each test with the 2D state, no blending and a black back buffer.
#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen2d/OpenGLRainbows.h"
#include "tests/screen2d/BmpTestFiles.h"

namespace windowtest {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    gScreen.Construct();
    ASSERT_EQ(gScreen->OpenScreen(0, kWidth, kHeight, 0, 1000), 1);
  }
  void TearDown() override {
    gScreen->FreeAll();
    SDL_Quit();
    gScreen->ScreenClosed();
    gScreen.Destroy();
  }
};

inline ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    gScreen->SetViewport(0, 0, 0, 0);
    gScreen->SetAlphaMode(0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  static PackedColour Pixel(int x, int y) { return gScreen->GetPixel(x, y); }
  static std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = bmptest::TempPath(name);
    EXPECT_TRUE(bmptest::WriteFile(path, bytes));
    return path;
  }
};

}  // namespace windowtest
