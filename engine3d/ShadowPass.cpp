// Opening and closing the stencil shadow pass. While it is open, colour and
// depth writes are off and shadow volumes count into the stencil; closing it
// darkens every stencilled pixel to half its brightness.
#include <GL/gl.h>

#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

bool HasStencilBits() {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits > 0;
}

// Without a stencil buffer the stencil test passes everywhere, which would
// darken the whole screen: the darkening is skipped then.
void DarkenStencilledPixels(OpenGLRainbows& screen) {
  screen.SetViewport(0, 0, 0, 0);
  screen.SetAlphaMode(-0.5f);
  if (HasStencilBits()) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Covers every screen up to 3000 x 2000.
    screen.FillRect(0, 0, 3000, 2000, 0);
  }
  screen.SetAlphaMode(0);
}

}  // namespace

void Rainbows3D::SetShadowPass(int32_t mode) {
  const uint8_t modeByte = static_cast<uint8_t>(mode);
  if (modeByte == shadowPassMode) return;
  shadowPassMode = modeByte;
  if (modeByte != 0) {
    glShadeModel(GL_FLAT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // A stencil left over from an earlier pass must not count again.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    return;
  }
  glCullFace(GL_BACK);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  DarkenStencilledPixels(*screen);
  glShadeModel(GL_SMOOTH);
  glDepthFunc(GL_LESS);
  glDisable(GL_STENCIL_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}
