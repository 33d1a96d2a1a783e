// Blending and the viewport with the fixed 2D render state.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "runtime/screen2d/GlOptionalState.h"
#include "runtime/screen2d/OpenGLRainbows.h"

void OpenGLRainbows::SetAlphaMode(float value) {
  // > 0 additive, < 0 source-alpha blending with the magnitude, 0 none. NaN
  // is none too: as the global alpha it would scale every colour byte.
  if (value != value) value = 0.0f;
  const bool additive = value > 0.0f;
  const bool blended = value != 0.0f;
  // A negative value blends with its magnitude, a positive one adds, and 0 keeps full colour 1;
  // anything above 1 is clamped, so -0.5 gives alpha 0.5 and 3 gives additive blending at 1.
  value = value < 0.0f ? -value : (blended ? value : 1.0f);
  if (value > 1.0f) value = 1.0f;
  globalAlpha_ = value;
  // The alpha is recorded even with no screen open; only the GL calls are skipped.
  if (!screenOpen_) return;
  if (blended) {
    glEnable(GL_BLEND);
    SetBlendFunction(additive);
  } else {
    glDisable(GL_BLEND);
  }
  glColor4f(value, value, value, value);
}

int32_t OpenGLRainbows::ViewportWindowY() const {
  // This turns a y measured from the screen's top into GL's bottom-up window y, in 64 bits so the
  // subtraction cannot overflow: a 480 screen with a viewport 100 high at y 20 gives 360.
  const int64_t windowY = static_cast<int64_t>(screenHeight_) - viewportHeight_ - viewportY_;
  return static_cast<int32_t>(std::clamp<int64_t>(windowY, INT32_MIN, INT32_MAX));
}

void OpenGLRainbows::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A width or height of 0 or less means the whole screen.
  if (width <= 0 || height <= 0) {
    width = screenWidth_;
    height = screenHeight_;
  }
  viewportX_ = x;
  viewportY_ = y;
  viewportWidth_ = width;
  viewportHeight_ = height;
  secondUnitOff_ = false;
  if (!screenOpen_) return;
  glViewport(x, ViewportWindowY(), width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The y range -height..0 lets 2D code put row y at -y.
  glOrtho(0.0, width, -height, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  SetAlphaTestAbove(0.15f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glShadeModel(GL_FLAT);
  for (GLenum capability :
       {GL_DITHER, GL_FOG, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_STENCIL_TEST,
        GL_POLYGON_OFFSET_POINT, GL_COLOR_MATERIAL, GL_AUTO_NORMAL, GL_NORMALIZE, GL_LIGHTING}) {
    glDisable(capability);
  }
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_FOG_HINT, GL_FASTEST);
}
