// A sprite as a software GL texture for the 3D pass: sampled to the kit's
// 256 x 256 RGB565 image, texel row 0 from the sprite's top row (the kit's
// t runs up the picture, so textures face the same way as on the desktop).
#include <GL/gl.h>

#include "compat/softgl/SoftGl.h"
#include "platform/handheld/SoftRenderer2D.h"

namespace {

constexpr int32_t kSide = softgl::kTextureSide;

// One image at a time goes to the kit, which copies it.
uint16_t gTexels[kSide * kSide];

}  // namespace

void UploadSpriteTexture(SpriteImage& sprite) {
  sprite.DropTexture();
  if (!sprite.HasPixels() || sprite.width < 1 || sprite.height < 1) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) return;
  glBindTexture(GL_TEXTURE_2D, name);
  sprite.textureName = name;
  for (int32_t i = 0; i < kSide; ++i) {
    const uint16_t* row = sprite.pixels.get() + int64_t{i} * sprite.height / kSide * sprite.width;
    for (int32_t j = 0; j < kSide; ++j) gTexels[i * kSide + j] = row[int64_t{j} * sprite.width / kSide];
  }
  softgl::WriteTextureImage(gTexels);
}
