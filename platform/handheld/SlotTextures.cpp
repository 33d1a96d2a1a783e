#include "platform/handheld/SlotTextures.h"

#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/SpriteImage.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

// The image slot n shows: sprite n, or font f's picture for font slot f.
SpriteImage* ImageOfSlot(int32_t n) {
  if (SpriteImage* sprite = SpriteAt(n)) return sprite;
  if (FontTable* font = FontAt(int64_t{n} - OpenGLRainbows::kFontSlotBase)) return &font->picture;
  return nullptr;
}

}  // namespace

void LendSlotTexture(int32_t n) {
  SpriteImage* image = ImageOfSlot(n);
  if (image == nullptr) return;
  if (image->HasPixels() && image->textureName == 0) UploadSpriteTexture(*image);
  gScreen->SetSpriteTexture(n, image->textureName, image->width, image->height);
}

void WithdrawSlotTexture(int32_t n) { gScreen->SetSpriteTexture(n, 0, 0, 0); }

void LendChangedSlotTextures() {
  if (SpritesChangedFlag != 0) {
    SpritesChangedFlag = 0;
    for (int32_t n = 0; n < kSpriteCount; ++n) LendSlotTexture(n);
  }
  // A font filled anew has a picture without a texture; the fonts are few,
  // so each is looked at every time.
  for (int32_t f = 0; f < kFontCount; ++f) LendSlotTexture(OpenGLRainbows::kFontSlotBase + f);
}
