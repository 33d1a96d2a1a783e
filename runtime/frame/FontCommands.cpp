// Text, fonts and the screen size.
#include "runtime/frame/Commands2D.h"
#include "runtime/frame/Commands2DConvert.h"
#include "runtime/frame/EndProgram.h"
#include "runtime/frame/MediaName.h"
#include "runtime/frame/RuntimeErrorState.h"
#include "runtime/frame/StartSettings.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/screen2d/FontLayout.h"

namespace {

// Slot used by printing and by the character size query; it starts at 0.
int32_t gCurrentFontSlot = 0;

// Out-of-range slots are pulled to the nearest end: -3 gives 0, and anything at or past
// kFontSlotCount gives the last slot.
int32_t ClampFontSlot(Number slot) {
  const int32_t f = ToInt(slot);
  if (f < 0) return 0;
  if (f >= OpenGLRainbows::kFontSlotCount) return OpenGLRainbows::kFontSlotCount - 1;
  return f;
}

}  // namespace

int32_t CurrentFontSlot() { return gCurrentFontSlot; }

void PrintText(const StringValue& text, Number x, Number y) {
  gScreen->PrintText(gCurrentFontSlot, text.CStr(), ToFloat(x), ToFloat(y), 0.0f);
}

void PrintNumber(Number value, Number x, Number y) { PrintText(StringValue(value), x, y); }

void SetFontCommand(Number slot) { gCurrentFontSlot = ClampFontSlot(slot); }

void LoadFontFile(const StringValue& name, Number slot) {
  const int32_t f = ClampFontSlot(slot);
  // The slot becomes current even when the load below fails or falls back.
  gCurrentFontSlot = f;
  ResolvedMedia media;
  // A name that does not resolve gets the default font built in that slot, instead of an error.
  if (!ResolveMedia(name, media)) {
    gScreen->BuildDefaultFont(f);
    return;
  }
  // Black is transparent in fonts.
  if (gScreen->LoadSpriteSlot(OpenGLRainbows::kFontSlotBase + f, media.path, 0, false) == 0) {
    // A resolved file that fails to load ends the program with kErrorLoadFailed.
    EndProgramWithError(kErrorLoadFailed);
  }
}

void FontCharSize(Number& width, Number& height) {
  // Font slots sit at kFontSlotBase within the screen's sprite slots.
  const int32_t n = OpenGLRainbows::kFontSlotBase + gCurrentFontSlot;
  const FontLayout font = FontLayoutFor(gScreen->ImageWidth(n), gScreen->ImageHeight(n),
                                        gScreen->TextureWidth(n), gScreen->TextureHeight(n));
  width = static_cast<Number>(font.glyphWidth);
  height = static_cast<Number>(font.glyphHeight);
}

void QueryScreenSize(Number& width, Number& height) {
  // Taken from the start settings, not queried from the screen.
  width = static_cast<Number>(gStartSettings.screenWidth);
  height = static_cast<Number>(gStartSettings.screenHeight);
}
