// Engine construction, projection, camera, transform stack, culling and the
// unit's start-up seam.
#include "engine3d/Rainbows3D.h"

#include <GL/gl.h>

#include <cstdlib>

#include "engine3d/Matrix4f.h"
#include "engine3d/ViewMath.h"
#include "runtime/screen2d/GlOptionalState.h"
#include "runtime/screen2d/OpenGLRainbows.h"

StaticObject<Rainbows3D> gEngine3D;

void Init3DUnit() {
  gEngine3D.Construct(gScreen.Get());
  // atexit runs handlers in reverse order of registration, so handlers registered after this one
  // run before the engine is destroyed.
  atexit([] { gEngine3D.Destroy(); });
}

// Level 0 places objects where they are, so that collisions tested before
// the first camera see them there too.
Rainbows3D::Rainbows3D(OpenGLRainbows* screenObject) : screen(screenObject) {
  ResetTransformEntry(transforms[0]);
}

Rainbows3D::~Rainbows3D() {
  // Frees each slot's meshes, from the last slot down to the first.
  for (int32_t i = kObjectSlotCount - 1; i >= 0; --i) slots[i].meshes.Free();
}

ObjectSlot* Rainbows3D::Slot(int32_t slot) {
  // Example: -1 and 4096 give null, while 0 and 4095 give a slot; callers check for null before
  // use.
  return slot >= 0 && slot < kObjectSlotCount ? &slots[slot] : nullptr;
}

void Rainbows3D::SetProjection(float nearValue, float farValue, float fovDegrees) {
  // Leaves an open shadow pass first, which restores colour and depth writes and darkens the
  // stencilled pixels; with no pass open it does nothing.
  SetShadowPass(0);
  cullTangent = CullTangentForFov(fovDegrees);
  nearPlane = nearValue;
  farPlane = farValue;
  cameraUp = {0.0f, 1.0f, 0.0f};

  const int32_t w = screen->ViewportWidth();
  const int32_t h = screen->ViewportHeight();
  glViewport(screen->ViewportX(), screen->ViewportWindowY(), w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const ProjectionBox box = ProjectionBoxFor(nearValue, farValue, fovDegrees,
                                             static_cast<float>(w) / static_cast<float>(h));
  if (box.orthographic)
    glOrtho(box.left, box.right, box.bottom, box.top, box.nearPlane, box.farPlane);
  else
    glFrustum(box.left, box.right, box.bottom, box.top, box.nearPlane, box.farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // Sprite and second slot -1 mean none, with mipmapping off.
  BindTextures(-1, -1, 0);

  glEnable(GL_DEPTH_TEST);
  SetDepthTestNearer(false);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glEnable(GL_ALPHA_TEST);
  SetAlphaTestAbove(0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  for (GLenum cap : {GL_FOG, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_STENCIL_TEST,
                     GL_POLYGON_OFFSET_POINT, GL_AUTO_NORMAL, GL_NORMALIZE, GL_LIGHTING})
    glDisable(cap);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DITHER);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

  // The modelview was just loaded as identity, so until SetCamera runs the saved view is the
  // identity matrix.
  glGetFloatv(GL_MODELVIEW_MATRIX, savedView);

  glEnable(GL_DEPTH_TEST);
  SetDepthTestNearer(false);
  // Overrides the culling enabled above: SetCulling(0) switches GL face culling off and records
  // mode 0.
  SetCulling(0);
  SetOneSidedLighting();

  texOffsetU = 0.0f;
  texOffsetV = 0.0f;
  sphereMap = 0;
  effectOn = 0;
  // Only the depth is reset; level 0's entry keeps its values until SetCamera resets it.
  transformDepth = 0;
}

void Rainbows3D::BindTextures(int32_t sprite, int32_t second, int32_t mipmap) {
  screen->BindSpriteTexture(sprite, second, mipmap);
}

SpriteBinding Rainbows3D::CurrentBinding() const {
  // Copies the screen's binding field by field into the engine's own struct.
  const OpenGLRainbows::Binding bound = screen->BoundTextures();
  return {bound.slot, bound.second, bound.mipmap};
}

void Rainbows3D::SetCameraUp(float x, float y, float z) { cameraUp = {x, y, z}; }

void Rainbows3D::SetCamera(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                           float targetZ) {
  cameraEye = {eyeX, eyeY, eyeZ};
  cameraTarget = {targetX, targetY, targetZ};
  // Loads into the current matrix mode, which SetProjection leaves as modelview.
  glLoadIdentity();
  glMultMatrixf(LookAtMatrix(cameraEye, cameraTarget, cameraUp).m);
  glGetFloatv(GL_MODELVIEW_MATRIX, savedView);
  transformDepth = 0;
  ResetTransformEntry(transforms[0]);
  levelZeroScaled = 1;
}

void Rainbows3D::ApplyTransformStack() {
  glMultMatrixf(TransformStackMatrix(transforms, transformDepth).m);
}

void Rainbows3D::SetTexCoordOffset(float u, float v) {
  texOffsetU = u;
  texOffsetV = v;
}

void Rainbows3D::SetCulling(int32_t mode) {
  cullingMode = static_cast<int8_t>(mode);
  // Any other mode, such as 2, is stored but leaves GL culling as it was.
  if (mode == 0) {
    glDisable(GL_CULL_FACE);
  } else if (mode == 1 || mode == -1) {
    glEnable(GL_CULL_FACE);
    glFrontFace(mode == 1 ? GL_CW : GL_CCW);
  }
}

// Only depth is cleared; colour and stencil keep their contents.
void Rainbows3D::ClearDepth() { glClear(GL_DEPTH_BUFFER_BIT); }
