// Binding sprite textures on the desktop's one or two texture units.
#include <GL/gl.h>

#include "runtime/screen2d/GLExtensions.h"
#include "runtime/screen2d/OpenGLRainbows.h"

bool OpenGLRainbows::MultitextureAvailable() const {
  return gGLExtensions.activeTexture != nullptr;
}

// binding_ is recorded even with the screen closed. With two units, unit 0 takes m if it is
// non-negative, otherwise n, and is left active.
void OpenGLRainbows::BindSpriteTexture(int32_t n, int32_t m, int32_t mipmap) {
  binding_ = Binding{n, m, mipmap != 0 ? 1 : 0};
  if (!screenOpen_) return;
  if (!MultitextureAvailable()) {
    BindSingleUnit(n, mipmap);
    return;
  }
  // Unit 1 takes n only when both slots are non-negative; BindSpriteAlone reads this flag to avoid
  // switching units.
  secondUnitOff_ = n < 0 || m < 0;
  gGLExtensions.activeTexture(GL_TEXTURE1_ARB);
  if (secondUnitOff_) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glBindTexture(GL_TEXTURE_2D, SlotTextureName(n, mipmap));
    glEnable(GL_TEXTURE_2D);
  }
  gGLExtensions.activeTexture(GL_TEXTURE0_ARB);
  if (n < 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glBindTexture(GL_TEXTURE_2D, SlotTextureName(m >= 0 ? m : n, mipmap));
    glEnable(GL_TEXTURE_2D);
  }
}
