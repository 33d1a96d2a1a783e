/*
 * Reads the current GL viewport, projection and modelview matrices at each call and passes them to
 * the GL-free math, so results follow whatever matrices are loaded when the call is made.
 */
#include "engine3d/Projection.h"

#include <GL/gl.h>

namespace {

struct GLView {
  int32_t viewport[4];
  float projection[16];
  float modelview[16];
};

GLView CurrentView() {
  GLView view;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // GLint values are copied one by one into the int32_t array the math takes.
  for (int i = 0; i < 4; ++i) view.viewport[i] = viewport[i];
  glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, view.modelview);
  return view;
}

}  // namespace

bool WorldToScreen(float x, float y, float z, ScreenPoint& out) {
  const GLView view = CurrentView();
  return ProjectToScreen(view.viewport, view.projection, view.modelview, {x, y, z}, out);
}

bool ScreenToWorld(float x, float y, float depth, Vector3f& out) {
  const GLView view = CurrentView();
  return UnprojectFromScreen(view.viewport, view.projection, view.modelview, x, y, depth, out);
}
