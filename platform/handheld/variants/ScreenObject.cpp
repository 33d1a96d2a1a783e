// The handheld screen object: no window of its own (the application window
// exists before it opens) and no frame wait (the frame period belongs to
// HandheldApp). It draws over the software GL with one texture unit, and
// its sprite slots only borrow the textures of the handheld's sprites.
#include "runtime/screen2d/OpenGLRainbows.h"

#include <GL/gl.h>

StaticObject<OpenGLRainbows> gScreen;

OpenGLRainbows::OpenGLRainbows() {
  ResetState();
  limiter_.nextFrameTime = 0.0;
  limiter_.interval = 0.0;
}

// The frame limit is not used here.
int32_t OpenGLRainbows::OpenScreen(int32_t, int32_t width, int32_t height, int32_t depth,
                                   int32_t) {
  colourDepth_ = depth;
  fullScreen_ = 0;
  screenWidth_ = width;
  screenHeight_ = height;
  SetViewport(0, 0, 0, 0);
  screenOpen_ = 1;
  // Full colours from the start: vertex colours are scaled by the global
  // alpha, and the script's alpha mode reaches only the display here.
  SetAlphaMode(0.0f);
  return 1;
}

// The sprite that made the texture deletes it.
void OpenGLRainbows::ReleaseSlotTextures(int32_t) {}

void OpenGLRainbows::BindSpriteTexture(int32_t n, int32_t m, int32_t mipmap) {
  binding_ = Binding{n, m, mipmap != 0 ? 1 : 0};
  if (screenOpen_) BindSingleUnit(n, mipmap);
}
