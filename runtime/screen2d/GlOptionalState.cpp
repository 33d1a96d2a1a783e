// The desktop sets the GL state its GL has and the handheld's lacks.
#include "runtime/screen2d/GlOptionalState.h"

#include <GL/gl.h>

void SetBlendFunction(bool additive) {
  glBlendFunc(additive ? GL_ONE : GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void SetAlphaTestAbove(float threshold) { glAlphaFunc(GL_GREATER, threshold); }

void SetDepthTestNearer(bool orEqual) { glDepthFunc(orEqual ? GL_LEQUAL : GL_LESS); }

void SetOneSidedLighting() { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0); }

void SetPointSize(float size) { glPointSize(size); }

void SetLineWidth(float width) { glLineWidth(width); }
