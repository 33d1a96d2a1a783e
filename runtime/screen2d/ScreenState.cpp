// The screen object's state shared by every platform: the slot tables in
// their free state, the screen size and the frame limit.
#include "runtime/screen2d/OpenGLRainbows.h"

#include <GL/gl.h>

#include <cstring>

// Zeroed tables mark every slot empty: texture name 0, no mask, size 0 x 0; binding -1 means
// nothing is bound.
void OpenGLRainbows::ResetState() {
  screenOpen_ = 0;
  memset(textures_, 0, sizeof textures_);
  memset(textureWidth_, 0, sizeof textureWidth_);
  memset(textureHeight_, 0, sizeof textureHeight_);
  memset(imageWidth_, 0, sizeof imageWidth_);
  memset(imageHeight_, 0, sizeof imageHeight_);
  memset(alphaMasks_, 0, sizeof alphaMasks_);
  memset(backgrounds_, 0, sizeof backgrounds_);
  binding_ = Binding{-1, -1, 0};
  screenWidth_ = 0;
  screenHeight_ = 0;
  colourDepth_ = 0;
  fullScreen_ = 0;
  viewportX_ = viewportY_ = viewportWidth_ = viewportHeight_ = 0;
  FreeAll();
  globalAlpha_ = 0.0f;
}

OpenGLRainbows::~OpenGLRainbows() { FreeAll(); }

void OpenGLRainbows::SetFrameLimit(int32_t fps) { limiter_.SetLimit(fps); }

void OpenGLRainbows::SetScreenSize(int32_t width, int32_t height) {
  screenWidth_ = width;
  screenHeight_ = height;
  // The viewport is set again for the new size, as OpenScreen does after opening.
  SetViewport(0, 0, 0, 0);
}

// The path for a GL without multitexture: a non-negative slot binds its plain or mipmap texture,
// while a negative one turns texturing off and colour material on.
void OpenGLRainbows::BindSingleUnit(int32_t n, int32_t mipmap) {
  if (n >= 0) {
    glBindTexture(GL_TEXTURE_2D, SlotTextureName(n, mipmap));
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
  }
}

uint32_t OpenGLRainbows::SlotTextureName(int32_t n, int32_t mipmap) const {
  // Invalid slots give texture name 0, GL's default texture; so do empty slots, whose names are 0.
  if (!ValidSprite(n)) return 0;
  return mipmap != 0 ? textures_[n].mipmapName : textures_[n].name;
}
