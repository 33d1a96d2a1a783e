// Sprite drawing, pixels, shapes, alpha mode, viewport and polygons.
#include "platform/desktop/commands/Commands2D.h"

#include <cmath>
#include <utility>

#include "engine3d/Rainbows3D.h"
#include "platform/desktop/commands/Commands2DConvert.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// The sprite slot a command names, or -1 when it names none.
int32_t SpriteSlot(Number slot) {
  const int32_t n = ToInt(slot);
  return OpenGLRainbows::ValidSprite(n) ? n : -1;
}

}  // namespace

void SpriteSizeCommand(Number slot, Number& width, Number& height) {
  const int32_t n = SpriteSlot(slot);
  // An invalid slot answers 0 by 0 without asking the screen for sizes.
  width = n < 0 ? 0 : static_cast<Number>(gScreen->ImageWidth(n));
  height = n < 0 ? 0 : static_cast<Number>(gScreen->ImageHeight(n));
}

void DrawSpriteCommand(Number slot, Number x, Number y) {
  const int32_t n = SpriteSlot(slot);
  // An invalid slot draws nothing and reports nothing.
  if (n >= 0) gScreen->DrawSpriteAt(n, ToFloat(x), ToFloat(y));
}

void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height) {
  const int32_t n = SpriteSlot(slot);
  if (n >= 0) gScreen->DrawSpriteStretched(n, ToFloat(x), ToFloat(y), ToFloat(width), ToFloat(height));
}

void DrawZoomedSpriteCommand(Number slot, Number x, Number y, Number xFactor, Number yFactor) {
  const int32_t n = SpriteSlot(slot);
  if (n < 0) return;
  // The zoom keeps the image's centre; negative factors zoom by their size.
  const Number imageWidth = gScreen->ImageWidth(n), imageHeight = gScreen->ImageHeight(n);
  // For a 64-wide image and factor 2, w is 128 and x moves left by (128 - 64) / 2 = 32, so the
  // centre stays at x + 32; factor -2 also gives 128.
  const Number w = std::fabs(xFactor * imageWidth), h = std::fabs(yFactor * imageHeight);
  gScreen->DrawSpriteStretched(n, ToFloat(x - (w - imageWidth) * static_cast<Number>(0.5)),
                               ToFloat(y - (h - imageHeight) * static_cast<Number>(0.5)),
                               ToFloat(w), ToFloat(h));
}

void DrawRotatedSpriteCommand(Number slot, Number x, Number y, Number angle) {
  const int32_t n = SpriteSlot(slot);
  if (n >= 0) gScreen->DrawSpriteRotated(n, ToFloat(x), ToFloat(y), ToFloat(angle));
}

void DrawRotatedScaledSpriteCommand(Number slot, Number x, Number y, Number angle, Number factor) {
  const int32_t n = SpriteSlot(slot);
  if (n < 0) return;
  // A negative angle becomes the same turn in 0..360; fmod keeps huge
  // angles from taking forever.
  if (angle < 0) {
    // For -450, fmod gives -90 and adding 360 gives 270; positive angles pass unchanged, even
    // above 360.
    angle = std::fmod(angle, static_cast<Number>(360));
    if (angle < 0) angle += 360;
  }
  RotateScaleParams params;
  params.angle = ToFloat(angle);
  // The factor scales the image's own size; for a 32-wide image and factor 1.5, the width passed
  // on is ToInt(48).
  params.width = ToInt(factor * gScreen->ImageWidth(n));
  params.height = ToInt(factor * gScreen->ImageHeight(n));
  params.tint = 0;
  gScreen->DrawSpriteRotatedScaled(n, ToFloat(x), ToFloat(y), params);
}

Number SpriteCollisionCommand(Number slot1, Number x1, Number y1, Number slot2, Number x2,
                              Number y2) {
  const int32_t n = SpriteSlot(slot1), m = SpriteSlot(slot2);
  // If either slot is invalid there is no collision, and 0 is answered without asking the screen.
  if (n < 0 || m < 0) return 0;
  return static_cast<Number>(
      gScreen->SpriteCollision(n, m, ToInt(x1), ToInt(y1), ToInt(x2), ToInt(y2)));
}

void SetAlphaMode(Number value) { gScreen->SetAlphaMode(ToFloat(value)); }

void SetPixelCommand(Number x, Number y, Number colour) {
  gScreen->SetPixel(ToFloat(x), ToFloat(y), ColourFromNumber(colour));
}

Number GetPixelCommand(Number x, Number y) {
  // Unlike SetPixel, which passes fractional positions, this reads at the whole coordinates ToInt
  // gives.
  return static_cast<Number>(gScreen->GetPixel(ToInt(x), ToInt(y)));
}

void DrawLineCommand(Number x1, Number y1, Number x2, Number y2, Number colour) {
  gScreen->DrawLine(ToFloat(x1), ToFloat(y1), ToFloat(x2), ToFloat(y2), ColourFromNumber(colour));
}

void FillRectCommand(Number x1, Number y1, Number x2, Number y2, Number colour) {
  // The swaps make (x1, y1) the top-left corner, so (10, 5)-(2, 1) fills the same rectangle as (2,
  // 1)-(10, 5).
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  gScreen->FillRect(ToFloat(x1), ToFloat(y1), ToFloat(x2), ToFloat(y2), ColourFromNumber(colour));
}

void SetViewportCommand(Number x, Number y, Number width, Number height) {
  // The shadow pass is closed before the viewport changes, but only once the 3D engine object has
  // been constructed.
  if (gEngine3D.Constructed()) gEngine3D->SetShadowPass(0);
  gScreen->SetViewport(ToInt(x), ToInt(y), ToInt(width), ToInt(height));
}

void BeginPolygonCommand(Number slot) {
  // Any negative slot draws untextured; a slot past the table too.
  const int32_t n = ToInt(slot);
  gScreen->BeginPolygon(OpenGLRainbows::ValidSprite(n) ? n : -1);
}

void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY, Number colour) {
  // Vertex positions are converted to ints, while the texture coordinates stay fractional.
  gScreen->AddPolygonVertex(ToInt(x), ToInt(y), ToFloat(textureX), ToFloat(textureY),
                            ColourFromNumber(colour));
}

// Pairs with BeginPolygonCommand, which chose the sprite slot or -1 for this polygon.
void EndPolygonCommand() { gScreen->EndPolygon(); }
