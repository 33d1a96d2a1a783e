/*
 * Checks how sprites become textures in the software GL. Before each test the fixture makes a GL
 * context that draws into the fixture's screen buffer and makes it current, then deletes it
 * afterwards. Each test uploads or changes a sprite and reads the texture back through a test
 * hook.
 */
#include <GL/gl.h>

#include "compat/softgl/SoftGl.h"
#include "compat/softgl/SoftGlTestHooks.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "tests/platform/handheld/graphics/GraphicsFixture.h"

namespace {

class TextureTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    context_ = softgl::CreateContext(kWidth, kHeight, 16, screen_.data());
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(softgl::MakeCurrent(context_, 0));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, so the context goes before the base fixture's
    // teardown.
    softgl::DeleteContext(context_);
    GraphicsTest::TearDown();
  }
  softgl::Context* context_ = nullptr;
};

TEST_F(TextureTest, ASpriteBecomesA256SquareTextureTopRowFirstWithItsKeyPixels) {
  SpriteImage sprite;
  Fill(sprite, {{kRed, kGreen, kBlue}, {kKey, kWhite, kRed}});
  UploadSpriteTexture(sprite);
  ASSERT_NE(sprite.textureName, 0u);
  std::vector<uint16_t> texels(256 * 256);
  ASSERT_TRUE(softgl::testing::ReadTextureImage(sprite.textureName, texels.data()));
  // Texel (i, j) takes sprite row i x 2 / 256, column j x 3 / 256.
  for (int i = 0; i < 256; i += 17) {
    for (int j = 0; j < 256; j += 5) {
      EXPECT_EQ(texels[i * 256 + j], Pixel(sprite, j * 3 / 256, i * 2 / 256)) << i << "," << j;
    }
  }
  // Column 85 gives 85 x 3 / 256 = 0, which is red, and column 86 gives 258 / 256 = 1, which is
  // green.
  EXPECT_EQ(texels[0 * 256 + 85], kRed);
  EXPECT_EQ(texels[0 * 256 + 86], kGreen);
  // Row 127 gives 254 / 256 = 0, the top row, and column 255 gives 765 / 256 = 2, which is blue.
  EXPECT_EQ(texels[127 * 256 + 255], kBlue);
  // Row 128 gives 256 / 256 = 1. The key pixel is copied as it is, not replaced.
  EXPECT_EQ(texels[128 * 256 + 0], kKey);
}

TEST_F(TextureTest, ANewUploadReplacesTheOldTextureAndEmptySpritesGetNone) {
  SpriteImage sprite;
  Solid(sprite, 2, 2, kRed);
  UploadSpriteTexture(sprite);
  const uint32_t first = sprite.textureName;
  ASSERT_NE(first, 0u);
  std::vector<uint16_t> texels(256 * 256);

  sprite.pixels[0] = kBlue;
  UploadSpriteTexture(sprite);
  ASSERT_NE(sprite.textureName, 0u);
  // An upload may reuse the old name. Only a new name requires that the old texture is gone.
  if (sprite.textureName != first) {
    EXPECT_FALSE(softgl::testing::ReadTextureImage(first, texels.data()));
  }
  ASSERT_TRUE(softgl::testing::ReadTextureImage(sprite.textureName, texels.data()));
  EXPECT_EQ(texels[0], kBlue);

  const uint32_t second = sprite.textureName;
  sprite.DropTexture();
  EXPECT_EQ(sprite.textureName, 0u);
  EXPECT_FALSE(softgl::testing::ReadTextureImage(second, texels.data()));

  SpriteImage empty;
  UploadSpriteTexture(empty);
  EXPECT_EQ(empty.textureName, 0u);
}

TEST_F(TextureTest, RefillingASpriteDeletesTheTextureItNamed) {
  SpriteImage sprite;
  Solid(sprite, 2, 2, kRed);
  UploadSpriteTexture(sprite);
  const uint32_t name = sprite.textureName;
  std::vector<uint16_t> texels(256 * 256);
  ASSERT_TRUE(softgl::testing::ReadTextureImage(name, texels.data()));
  SpriteImage source;
  Solid(source, 1, 1, kBlue);
  CopySpriteImage(sprite, source);
  EXPECT_EQ(sprite.textureName, 0u);
  EXPECT_FALSE(softgl::testing::ReadTextureImage(name, texels.data()));
}

}  // namespace
