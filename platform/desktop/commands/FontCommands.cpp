// Text, fonts and the screen size.
#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/commands/Commands2DConvert.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/StartSettings.h"
#include "runtime/files/MediaName.h"
#include "runtime/screen2d/FontLayout.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

int32_t ClampFontSlot(Number slot) {
  const int32_t f = ToInt(slot);
  if (f < 0) return 0;
  if (f >= OpenGLRainbows::kFontSlotCount) return OpenGLRainbows::kFontSlotCount - 1;
  return f;
}

}  // namespace

void PrintText(const StringValue& text, Number x, Number y) {
  gScreen->PrintText(CurrentFontSlot(), text.CStr(), ToFloat(x), ToFloat(y), 0.0f);
}

void PrintNumber(Number value, Number x, Number y) { PrintText(StringValue(value), x, y); }

void SetFontCommand(Number slot) { SelectFontSlot(ClampFontSlot(slot)); }

void LoadFontFile(const StringValue& name, Number slot) {
  const int32_t f = ClampFontSlot(slot);
  SelectFontSlot(f);
  // The empty name asks for the built-in font; a named font that is not
  // there is a failed load, with the built-in font in its place.
  ResolvedMedia media;
  if (name.Length() == 0 || !ResolveMedia(name, media)) {
    gScreen->BuildDefaultFont(f);
    return;
  }
  // Black is transparent in fonts.
  if (gScreen->LoadSpriteSlot(OpenGLRainbows::kFontSlotBase + f, media.path, 0, false) == 0) {
    ReportMediaFailure(MediaFailure::kUnreadable, name);
    EndProgram();
  }
}

void FontCharSize(Number& width, Number& height) {
  const int32_t n = OpenGLRainbows::kFontSlotBase + CurrentFontSlot();
  const FontLayout font = FontLayoutFor(gScreen->ImageWidth(n), gScreen->ImageHeight(n),
                                        gScreen->TextureWidth(n), gScreen->TextureHeight(n));
  width = static_cast<Number>(font.glyphWidth);
  height = static_cast<Number>(font.glyphHeight);
}

void QueryScreenSize(Number& width, Number& height) {
  width = static_cast<Number>(gStartSettings.screenWidth);
  height = static_cast<Number>(gStartSettings.screenHeight);
}
