// Entering and leaving 3D on the handheld. Entering gives every sprite
// loaded or grabbed since the last time a software-GL texture and lends it
// to the screen object's slot of the same number, so that the 3D texture
// commands bind sprites as on the desktop; each font's picture likewise
// goes to the screen object's font slot of its number, for 3D text.
#include "engine3d/Commands3D.h"
#include "engine3d/Rainbows3D.h"
#include "platform/handheld/SlotTextures.h"
#include "platform/handheld/Used3D.h"

void Mark3DUsed() { Used3DFlag = 1; }

void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) {
  Mark3DUsed();
  gEngine3D->SetProjection(static_cast<float>(nearPlane), static_cast<float>(farPlane),
                           static_cast<float>(fovDegrees));
  SetCulling3D(0);
  gEngine3D->effectOn = 0;
  gEngine3D->lightMask = 0;
  LendChangedSlotTextures();
}

// No shadow pass to close, and the 3D viewport stays until the next 2D
// viewport or present call.
void Leave3D() {}
