// Entering and leaving 3D on the desktop.
#include "engine3d/Commands3D.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

// Culling is reset through SetCulling3D so the remembered mode is also 0. The light mask and the
// effect flag start the frame cleared.
void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) {
  gEngine3D->SetProjection(static_cast<float>(nearPlane), static_cast<float>(farPlane),
                           static_cast<float>(fovDegrees));
  SetCulling3D(0);
  gEngine3D->lightMask = 0;
  gEngine3D->effectOn = 0;
}

void Leave3D() {
  gEngine3D->SetShadowPass(0);
  gScreen->SetViewport(0, 0, 0, 0);
}

// Empty on this build.
void Mark3DUsed() {}
