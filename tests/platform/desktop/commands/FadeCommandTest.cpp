// The fade to a background file at command level: the frames it presents,
// the slots and the alpha mode it leaves, and a quit during it.
#include <dlfcn.h>

#include <cstdio>

#include "platform/desktop/commands/Commands2D.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "tests/screen2d/WindowFixture.h"

namespace {

int gPresents = 0;

}  // namespace

// Every present of this program passes here on its way to SDL, so the
// tests can count the frames shown.
extern "C" void SDL_GL_SwapBuffers() {
  using Swap = void (*)();
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
  ++gPresents;
  real();
}

namespace {

using windowtest::Screen;

// 100 x 70: two columns and two rows of tiles, unlike a grab of the screen.
std::vector<uint8_t> Picture() {
  std::vector<uint32_t> pixels(100 * 70, 0x204080);
  pixels[0] = 0x00ff00;
  pixels[69 * 100 + 99] = 0x0000ff;
  return bmptest::Bmp(100, 70, 24, pixels);
}

// 51 blended frames, then the picture alone once more; afterwards slot 0
// holds the file again and is drawn, slot 1 is empty, blending is off.
TEST_F(Screen, FadeToBackgroundPresentsFiftyTwoFramesAndLeavesTheFileInSlotZero) {
  const std::string path = File("fade.bmp", Picture());
  FillRectCommand(0, 0, 639, 479, 0xffffff);
  gScreen->SetAlphaMode(-0.5f);
  const int before = gPresents;
  FadeToBackground(path.c_str());
  EXPECT_EQ(gPresents - before, 52);
  EXPECT_EQ(gScreen->BackgroundColumns(0), 2);
  EXPECT_EQ(gScreen->BackgroundRows(0), 2);
  EXPECT_EQ(gScreen->BackgroundColumns(1), 0);
  EXPECT_EQ(gScreen->BackgroundRows(1), 0);
  EXPECT_EQ(gScreen->GlobalAlpha(), 1.0f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // Drawn into the frame after the fade's last present.
  EXPECT_EQ(Pixel(0, 0), 0x00ff00u);
  EXPECT_EQ(Pixel(50, 30), 0x204080u);
  EXPECT_EQ(Pixel(99, 69), 0x0000ffu);
  EXPECT_EQ(Pixel(200, 200), 0u);
  gScreen->FreeBackground(0);
}

void ReportEnd() {
  fprintf(stderr, "error code %g after %d presents\n", double(gRuntimeErrorState.errorCode),
          gPresents);
}

// The child runs in a fresh copy of this program: a forked one would wait
// forever for the GL driver's render threads, which a fork does not copy.
TEST_F(Screen, QuitDuringFadeToBackgroundEndsTheProgram) {
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const std::string path = File("fade-quit.bmp", Picture());
  EXPECT_EXIT(
      {
        SetPlatformTeardown(ReportEnd);
        gPresents = 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        FadeToBackground(path.c_str());
      },
      ::testing::ExitedWithCode(0), "error code 0 after 1 presents\n");
}

}  // namespace
