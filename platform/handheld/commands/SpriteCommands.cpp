// Loading, drawing, grabbing, saving and testing sprites.
#include <cmath>

#include "platform/handheld/BmpFile.h"
#include "platform/handheld/SlotTextures.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/CommandNumbers.h"
#include "runtime/files/MediaName.h"

namespace {

// Stretches `sprite` onto a box of size (w, h) whose centre stays where the
// centre of a (width, height) picture drawn at (x, y) would be.
void StretchCentred(const SpriteImage& sprite, Number x, Number y, Number w, Number h, int32_t width,
                    int32_t height) {
  // The box keeps the picture's centre. Example: width 32, w 64, x 100 gives left 84, and the
  // centre stays at 116. SaturatedSum keeps the far edge inside int32.
  const Number left = x - (w - static_cast<Number>(width)) / 2;
  const Number top = y - (h - static_cast<Number>(height)) / 2;
  const int32_t x0 = ToInt(left), y0 = ToInt(top);
  StretchBlitSprite(sprite, x0, y0, SaturatedSum(x0, ToInt(w)), SaturatedSum(y0, ToInt(h)));
}

}  // namespace

// An out-of-range slot or an unresolved name leaves the sprite and the change flag untouched. The
// flag is set before the load so the 3D begin retextures the sprite. The slot's texture is
// withdrawn only after the pixels change.
void LoadSpriteFile(const StringValue& name, Number slot) {
  SpriteImage* sprite = SpriteFor(slot);
  ResolvedMedia media;
  if (sprite == nullptr || !ResolveMedia(name, media)) return;
  SpritesChangedFlag = 1;
  LoadSpriteImage(*sprite, media.path, nullptr, 1);
  WithdrawSlotTexture(ToInt(slot));
  if (!sprite->HasPixels()) ReportMediaFailure(MediaFailure::kUnreadable, name);
}

// The answer comes from the sprite after the load, so an unresolved name answers 1 when the slot
// already held a picture.
Number LoadNormalMapFile(const StringValue& name, Number slot) {
  LoadSpriteFile(name, slot);
  const SpriteImage* sprite = SpriteFor(slot);
  return sprite != nullptr && sprite->HasPixels() ? 1 : 0;
}

// Out-of-range slots answer 0 by 0; a grabbed sprite may report a size without pixels.
void SpriteSizeCommand(Number slot, Number& width, Number& height) {
  const SpriteImage* sprite = SpriteFor(slot);
  width = sprite != nullptr ? static_cast<Number>(sprite->width) : 0;
  height = sprite != nullptr ? static_cast<Number>(sprite->height) : 0;
}

void DrawSpriteCommand(Number slot, Number x, Number y) {
  if (const SpriteImage* sprite = SpriteFor(slot)) BlitSprite(*sprite, ToInt(x), ToInt(y));
}

// The far corner is summed before truncation. StretchBlitSprite sorts the corners, so a negative
// width draws leftward rather than mirrored.
void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height) {
  if (const SpriteImage* sprite = SpriteFor(slot))
    StretchBlitSprite(*sprite, ToInt(x), ToInt(y), ToInt(x + width), ToInt(y + height));
}

void DrawZoomedSpriteCommand(Number slot, Number x, Number y, Number xFactor, Number yFactor) {
  const SpriteImage* sprite = SpriteFor(slot);
  if (sprite == nullptr) return;
  // The factors' signs are dropped, so negative factors scale without mirroring. Example: factor 2
  // on a 32-wide sprite gives w 64, centred on the unscaled picture.
  const Number w = std::fabs(xFactor * static_cast<Number>(sprite->width));
  const Number h = std::fabs(yFactor * static_cast<Number>(sprite->height));
  StretchCentred(*sprite, x, y, w, h, sprite->width, sprite->height);
}

// The offset centres the turned square on the sprite's centre. Example: a 30-wide sprite in a
// 42-wide square is drawn 6 pixels further left.
void DrawRotatedSpriteCommand(Number slot, Number x, Number y, Number angle) {
  const SpriteImage* sprite = SpriteFor(slot);
  if (sprite == nullptr) return;
  SpriteImage turned;
  RotateSpriteImage(*sprite, static_cast<float>(angle), turned);
  // The square has the sprite's centre at its own centre.
  const int64_t side = turned.width;
  // The offsets are negated before SaturatedSum, so large positions clamp instead of wrapping.
  BlitSprite(turned, SaturatedSum(ToInt(x), -((side - sprite->width) / 2)),
             SaturatedSum(ToInt(y), -((side - sprite->height) / 2)));
}

// The turned square is scaled and then centred on where the unturned sprite's centre would be.
// Only its width is used, for both sides.
void DrawRotatedScaledSpriteCommand(Number slot, Number x, Number y, Number angle, Number factor) {
  const SpriteImage* sprite = SpriteFor(slot);
  if (sprite == nullptr) return;
  SpriteImage turned;
  RotateSpriteImage(*sprite, static_cast<float>(angle), turned);
  // The turned square, zoomed, keeps the sprite's centre, as the zoomed and
  // the turned sprite do.
  const Number side = std::fabs(factor * static_cast<Number>(turned.width));
  StretchCentred(turned, x, y, side, side, sprite->width, sprite->height);
}

// Either slot out of range answers 0 without testing.
Number SpriteCollisionCommand(Number slot1, Number x1, Number y1, Number slot2, Number x2,
                              Number y2) {
  const SpriteImage* a = SpriteFor(slot1);
  const SpriteImage* b = SpriteFor(slot2);
  if (a == nullptr || b == nullptr) return 0;
  return SpritesCollide(*a, ToInt(x1), ToInt(y1), *b, ToInt(x2), ToInt(y2)) != 0 ? 1 : 0;
}

// The change flag is set before the grab, so it stays set even when the grab fails and returns 0.
Number GrabSpriteCommand(Number slot, Number x, Number y, Number width, Number height) {
  SpriteImage* sprite = SpriteFor(slot);
  if (sprite == nullptr) return 0;
  SpritesChangedFlag = 1;
  const int32_t x0 = ToInt(x), y0 = ToInt(y);
  // Without a back buffer the slot keeps its old picture, which was not grabbed.
  if (!GrabAreaSprite(*sprite, x0, y0, SaturatedSum(x0, ToInt(width)), SaturatedSum(y0, ToInt(height)))) return 0;
  // The texture is withdrawn only after a successful grab has replaced the picture.
  WithdrawSlotTexture(ToInt(slot));
  return sprite->HasPixels() ? 1 : 0;
}

// Out-of-range slots answer 0; otherwise the answer is SaveBitmapFile's result.
Number SaveSpriteCommand(Number slot, const StringValue& name) {
  const SpriteImage* sprite = SpriteFor(slot);
  if (sprite == nullptr) return 0;
  return static_cast<Number>(SaveBitmapFile(*sprite, name.CStr()));
}
