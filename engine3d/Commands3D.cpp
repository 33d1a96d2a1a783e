/*
 * Script commands that turn the language's Numbers into engine values, using ToInt, F and the
 * CommandConvert3D helpers, and then call one operation on gEngine3D or gScreen. Two file-local
 * values carry state between calls: gTextureFlag waits for the next SetTextures3D, and
 * gRememberedCulling lets DrawSprite3D restore culling. The transform commands edit the entry at
 * engine.transformDepth. AddRotation3D appends to that entry's rotations, SetMovement3D and
 * SetScaling3D replace its translation or scale and drop its rotations, and Push and Pop move the
 * depth. LoadObject3D and SaveObject3D call Mark3DUsed before they touch a slot.
 */
#include "engine3d/Commands3D.h"

#include "engine3d/CommandConvert3D.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/MediaName.h"
#include "runtime/screen2d/CurrentFont.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// The culling mode last set by SetCulling3D; DrawSprite3D restores it.
int32_t gRememberedCulling = 0;
// Selects the mipmapped sprite textures for SetTextures3D.
int32_t gTextureFlag = 0;

// A plain narrowing cast. Every coordinate, angle, size and time passed to the engine goes through
// it.
float F(Number x) { return static_cast<float>(x); }

// PushTransform3D keeps transformDepth at most kTransformLevels - 1, and PopTransform3D keeps it
// at least 0, so these commands index within the stack.
TransformEntry& CurrentLevel() {
  Rainbows3D& engine = *gEngine3D;
  return engine.transforms[engine.transformDepth];
}

// Only the upper bound is checked, so negative sprite numbers reach BindTextures.
bool ValidSpriteOrNone(int32_t n) { return n < OpenGLRainbows::kSpriteSlotCount; }

}  // namespace

// The flag is only stored here. It takes effect when the next SetTextures3D passes it to
// BindTextures.
void SetTextureFlag3D(Number flag) { gTextureFlag = ToInt(flag); }

void SetTextures3D(Number sprite, Number secondSprite) {
  const int32_t n = ToInt(sprite);
  const int32_t m = ToInt(secondSprite);
  // If either number is out of range, neither texture is bound and the previous binding stays.
  if (!ValidSpriteOrNone(n) || !ValidSpriteOrNone(m)) return;
  gEngine3D->BindTextures(n, m, gTextureFlag);
}

void SetTextureOffset3D(Number u, Number v) { gEngine3D->SetTexCoordOffset(F(u), F(v)); }

// Any nonzero value turns sphere mapping on, including NaN, because NaN != 0 is true.
void SetSphereMapping3D(Number flag) { gEngine3D->sphereMap = flag != 0; }

// SetHeadLight passes an all-zero position and direction with cone 180, which SetLight turns into
// a light along the view axis.
void SetHeadLight3D(Number n, Number colour) {
  gEngine3D->SetHeadLight(ToInt(n), ColourFromNumber(colour));
}

void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx, Number dy,
                Number dz, Number cone) {
  // The debug setting is passed on so that SetLight can draw markers for the light.
  gEngine3D->SetLight(ToInt(n), ColourFromNumber(colour), F(px), F(py), F(pz), F(dx), F(dy), F(dz),
                      F(cone), gStartSettings.debug);
}

void SetFog3D(Number colour, Number exponential, Number a, Number b) {
  // The colour is cast back to int32 so that -1 reaches SetFog's -1 test and turns fog off. For
  // example, -1 or 4294967295 gives 0xFFFFFFFF, which becomes -1.
  gEngine3D->SetFog(static_cast<int32_t>(ColourFromNumber(colour)), ToInt(exponential), F(a), F(b));
}

void SetCulling3D(Number value) {
  // The mode is remembered before it is applied, so DrawSprite3D can put back this value after
  // forcing -1.
  gRememberedCulling = CullingModeFromNumber(value);
  gEngine3D->SetCulling(gRememberedCulling);
}

// For example, 4 gives 1, 5 gives 2 and -7 gives -1.
void SetNormalMode3D(Number n) { gEngine3D->normalMode = NormalModeFromNumber(n); }

void SetCameraUp3D(Number x, Number y, Number z) { gEngine3D->SetCameraUp(F(x), F(y), F(z)); }

void SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX, Number targetY,
                 Number targetZ) {
  gEngine3D->SetCamera(F(eyeX), F(eyeY), F(eyeZ), F(targetX), F(targetY), F(targetZ));
}

void AddRotation3D(Number angle, Number axisX, Number axisY, Number axisZ) {
  TransformEntry& level = CurrentLevel();
  // Once the level holds kRotationsPerLevel rotations, further rotations are silently dropped.
  if (level.rotationCount >= kRotationsPerLevel) return;
  level.rotations[level.rotationCount++] = {F(angle), {F(axisX), F(axisY), F(axisZ)}};
}

void SetMovement3D(Number x, Number y, Number z) {
  TransformEntry& level = CurrentLevel();
  level.translation = {F(x), F(y), F(z)};
  // Rotations already added at this level are discarded, so the script must set movement and
  // scaling before AddRotation3D.
  level.rotationCount = 0;
}

void SetScaling3D(Number x, Number y, Number z) {
  TransformEntry& level = CurrentLevel();
  level.scale = {F(x), F(y), F(z)};
  level.rotationCount = 0;
  // This flag is set only for level 0 and is never cleared by these commands.
  if (gEngine3D->transformDepth == 0) gEngine3D->levelZeroScaled = 1;
}

void PushTransform3D() {
  Rainbows3D& engine = *gEngine3D;
  // The stack has 16 levels; a push at the last one stays there.
  if (engine.transformDepth >= kTransformLevels - 1) return;
  ++engine.transformDepth;
  // The new level starts from a reset entry, not from a copy of the level below it.
  ResetTransformEntry(engine.transforms[engine.transformDepth]);
}

void PopTransform3D() {
  Rainbows3D& engine = *gEngine3D;
  // A pop at depth 0 is ignored. The popped entry keeps its contents until the next push resets
  // it.
  if (engine.transformDepth > 0) --engine.transformDepth;
}

void DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time, Number interpolate) {
  gEngine3D->DrawSlot(ToInt(slot), ToInt(fromFrame), ToInt(toFrame), F(time), interpolate != 0);
}

void DrawObjectFrame3D(Number slot, Number frame) {
  const int32_t f = ToInt(frame);
  // Draws a single frame: the same frame is passed as start and end, with time 0 and no
  // interpolation.
  gEngine3D->DrawSlot(ToInt(slot), f, f, 0.0f, false);
}

void DrawSprite3D(Number sprite, Number x, Number y, Number z, Number scale) {
  const int32_t n = ToInt(sprite);
  if (!OpenGLRainbows::ValidSprite(n)) return;
  // Culling is forced to -1 for the billboard and then set back to the last SetCulling3D value,
  // not to whatever the engine held before.
  gEngine3D->SetCulling(-1);
  gScreen->DrawSpriteBillboard(n, F(x), F(y), F(z), F(scale));
  gEngine3D->SetCulling(gRememberedCulling);
}

void DrawLine3D(Number x1, Number y1, Number z1, Number x2, Number y2, Number z2, Number width,
                Number colour) {
  // The width is clamped to 1..512, so 0 draws 1 wide, 1000 draws 512 wide and NaN draws 1 wide.
  gEngine3D->DrawLine({F(x1), F(y1), F(z1)}, {F(x2), F(y2), F(z2)}, ColourFromNumber(colour),
                      MarkerSizeFromNumber(width));
}

void DrawPoint3D(Number x, Number y, Number z, Number size, Number colour) {
  gEngine3D->DrawPoint({F(x), F(y), F(z)}, ColourFromNumber(colour), MarkerSizeFromNumber(size));
}

void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z, Number size) {
  // The text uses the font slot current for 2D printing.
  gScreen->PrintText3D(CurrentFontSlot(), text.CStr(), F(x), F(y), F(z), F(size));
}

void ClearDepth3D() { gEngine3D->ClearDepth(); }

void LoadObject3D(StringValue& name, Number slot) {
  const int32_t n = ToInt(slot);
  // Marks 3D as used even if the load then fails.
  Mark3DUsed();
  // An unknown slot ends the command with no failure report.
  if (gEngine3D->Slot(n) == nullptr) return;
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) return;
  // The caller's string is overwritten with the resolved path, so the failure report below names
  // that path.
  name.Assign(media.path);
  if (!gEngine3D->LoadObjectFile(n, name.CStr())) ReportMediaFailure(MediaFailure::kUnreadable, name);
}

Number SaveObject3D(const StringValue& name, Number slot) {
  Mark3DUsed();
  // The engine's bool result becomes 1 or 0.
  return gEngine3D->SaveObjectFile(name.CStr(), ToInt(slot)) ? 1 : 0;
}
