// Clearing the colour buffer and the cross-fade between backgrounds.
#include <GL/gl.h>

#include "runtime/screen2d/OpenGLRainbows.h"

void OpenGLRainbows::ClearColourBuffer() {
  if (screenOpen_) glClear(GL_COLOR_BUFFER_BIT);
}

bool OpenGLRainbows::CrossFade(int32_t from, int32_t to) {
  if (!screenOpen_) return true;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_ALPHA_TEST);
  glClear(GL_COLOR_BUFFER_BIT);
  bool keepRunning = true;
  float t = 0.0f;
  do {
    glColor4f(t, t, t, 1.0f);
    DrawBackground(to);
    glColor4f(1.0f - t, 1.0f - t, 1.0f - t, 1.0f);
    DrawBackground(from);
    keepRunning = ShowFrame() != 0.0;
    // The step is the double 0.02, each sum rounded to a float.
    t = static_cast<float>(static_cast<double>(t) + 0.02);
  } while (keepRunning && t < 1.0f);
  if (keepRunning) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawBackground(to);
    keepRunning = ShowFrame() != 0.0;
  }
  glEnable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  SetAlphaMode(0.0f);
  return keepRunning;
}
