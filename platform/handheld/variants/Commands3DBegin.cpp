// Entering and leaving 3D on the handheld. Entering gives every sprite
// loaded or grabbed since the last time a software-GL texture and lends it
// to the screen object's slot of the same number, so that the 3D texture
// commands bind sprites as on the desktop; each font's picture likewise
// goes to the screen object's font slot of its number, for 3D text.
#include "engine3d/Commands3D.h"
#include "engine3d/Rainbows3D.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/SpriteImage.h"
#include "platform/handheld/Used3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

void UploadChangedSprites() {
  if (SpritesChangedFlag == 0) return;
  SpritesChangedFlag = 0;
  for (int32_t n = 0; n < kSpriteCount; ++n) {
    SpriteImage& sprite = SpriteImages[n];
    if (sprite.HasPixels() && sprite.textureName == 0) UploadSpriteTexture(sprite);
    gScreen->SetSpriteTexture(n, sprite.textureName, sprite.width, sprite.height);
  }
}

// A font filled anew has a picture without a texture; the fonts are few, so
// each is looked at every time.
void LendFontTextures() {
  for (int32_t f = 0; f < kFontCount; ++f) {
    SpriteImage& picture = FontTables[f].picture;
    if (picture.HasPixels() && picture.textureName == 0) UploadSpriteTexture(picture);
    gScreen->SetSpriteTexture(OpenGLRainbows::kFontSlotBase + f, picture.textureName, picture.width,
                              picture.height);
  }
}

}  // namespace

void Mark3DUsed() { Used3DFlag = 1; }

void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) {
  Mark3DUsed();
  gEngine3D->SetProjection(static_cast<float>(nearPlane), static_cast<float>(farPlane),
                           static_cast<float>(fovDegrees));
  SetCulling3D(0);
  gEngine3D->effectOn = 0;
  gEngine3D->lightMask = 0;
  UploadChangedSprites();
  LendFontTextures();
}

// No shadow pass to close, and the 3D viewport stays until the next 2D
// viewport or present call.
void Leave3D() {}
