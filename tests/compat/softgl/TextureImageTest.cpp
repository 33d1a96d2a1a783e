// Texture images written straight into the bound texture: complete without
// mipmaps, with the picture's top row sampled at the top of t.
#include "SoftGlFixture.h"
#include "compat/softgl/SoftGlTestHooks.h"

namespace {

constexpr int kSide = softgl::kTextureSide;

// Rows 0..127 (the picture's top half) red, the rest blue.
std::vector<std::uint16_t> TopRedBottomBlue() {
  std::vector<std::uint16_t> image(kSide * kSide, kBlue);
  std::fill(image.begin(), image.begin() + kSide * kSide / 2, kRed);
  return image;
}

}  // namespace

TEST_F(SoftGlTest, PictureTopIsAtTheTopOfT) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  softgl::WriteTextureImage(TopRedBottomBlue().data());
  glEnable(GL_TEXTURE_2D);

  glColor3f(1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(0, 0, 0);
  glTexCoord2f(1, 0);
  glVertex3f(kWidth, 0, 0);
  glTexCoord2f(1, 1);
  glVertex3f(kWidth, kHeight, 0);
  glTexCoord2f(0, 1);
  glVertex3f(0, kHeight, 0);
  glEnd();
  glFlush();

  // Window rows below the middle have t < 0.5: the picture's bottom half.
  std::vector<std::uint16_t> expected = Filled(kRed);
  Paint(expected, 0, 0, kWidth, kHeight / 2, kBlue);
  EXPECT_EQ(frame_, expected);
}

TEST_F(SoftGlTest, ImagesReadBackAsWrittenAndAreJournalled) {
  std::vector<std::uint16_t> image(kSide * kSide);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
  GLuint names[2] = {};
  glGenTextures(2, names);
  softgl::testing::StartCallJournal();
  glBindTexture(GL_TEXTURE_2D, names[1]);
  softgl::WriteTextureImage(image.data());

  std::vector<std::uint16_t> read(kSide * kSide);
  ASSERT_TRUE(softgl::testing::ReadTextureImage(names[1], read.data()));
  EXPECT_EQ(read, image);
  EXPECT_FALSE(softgl::testing::ReadTextureImage(names[0], read.data()));
  EXPECT_EQ(softgl::testing::CallJournal(),
            (std::vector<std::string>{"image " + std::to_string(names[1])}));
}
