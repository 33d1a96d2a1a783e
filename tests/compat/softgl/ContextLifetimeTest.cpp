// Contexts that cannot be made, calls with no context, and a context
// destroyed by a static destructor after exit.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "compat/softgl/SoftGl.h"

TEST(SoftGlContext, RefusesWhatTheKitCannotDraw) {
  std::vector<std::uint16_t> frame(32 * 32);
  struct Case {
    int width, height, bitsPerPixel;
    std::uint16_t* buffer;
  };
  const Case cases[] = {{32, 32, 8, frame.data()},  {32, 32, 24, frame.data()},
                        {32, 32, 32, frame.data()}, {0, 32, 16, frame.data()},
                        {32, -1, 16, frame.data()}, {32, 32, 16, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(softgl::CreateContext(c.width, c.height, c.bitsPerPixel, c.buffer), nullptr)
        << c.width << "x" << c.height << "x" << c.bitsPerPixel;
  }
  softgl::Context* context = softgl::CreateContext(32, 32, 16, frame.data());
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(softgl::MakeCurrent(context, 1));
  EXPECT_TRUE(softgl::MakeCurrent(context, 0));
  softgl::DeleteContext(context);
}

TEST(SoftGlContext, CallsWithoutAContextDoNothing) {
  std::vector<std::uint16_t> frame(16 * 16, 0x1234);
  softgl::DeleteContext(softgl::CreateContext(16, 16, 16, frame.data()));
  softgl::DeleteContext(nullptr);

  glEnable(GL_FOG);
  EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
  float matrix[16] = {7};
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_EQ(matrix[0], 7);
  glBegin(GL_TRIANGLES);
  glVertex3f(0, 0, 0);
  glEnd();
  GLuint name = 0;
  glGenTextures(1, &name);
  EXPECT_EQ(name, 0u);
  std::vector<std::uint16_t> image(softgl::kTextureSide * softgl::kTextureSide);
  softgl::WriteTextureImage(image.data());
  softgl::PrepareCpuDrawing();
  glFlush();
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(frame, std::vector<std::uint16_t>(16 * 16, 0x1234));
}

namespace {

// Like the program's display: draws its last picture and destroys its
// context while the static objects are destroyed after exit(0).
struct ClosingDisplay {
  std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(16 * 16);
  softgl::Context* context = softgl::CreateContext(16, 16, 16, frame.data());

  ~ClosingDisplay() {
    softgl::PrepareCpuDrawing();
    glBegin(GL_TRIANGLES);  // covers the whole viewport in white
    glVertex3f(-1, -1, 0);
    glVertex3f(3, -1, 0);
    glVertex3f(-1, 3, 0);
    glEnd();
    glFlush();
    softgl::DeleteContext(context);
    glFlush();  // no context any more: not journalled
    std::fprintf(stderr, "closed with pixel %04x\n", frame[8 * 16 + 8]);
  }
};

}  // namespace

TEST(SoftGlContextDeathTest, DestroyedFromAStaticDestructorAfterExit) {
  // A fresh process: Mesa's threads from earlier tests do not survive a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string journal = testing::TempDir() + "softgl_exit_journal.txt";
  std::remove(journal.c_str());
  setenv("CORVANE_SOFTGL_JOURNAL", journal.c_str(), 1);
  EXPECT_EXIT(
      {
        static ClosingDisplay display;
        glClear(GL_DEPTH_BUFFER_BIT);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "closed with pixel ffff");
  unsetenv("CORVANE_SOFTGL_JOURNAL");

  std::ifstream file(journal);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"glClear 0x100", "glFlush"}));
}
