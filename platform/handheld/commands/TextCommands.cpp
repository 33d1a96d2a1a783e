// Text, fonts and the screen size.
#include "platform/handheld/BuiltinImages.h"
#include "platform/handheld/SlotTextures.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/CommandNumbers.h"
#include "runtime/files/MediaName.h"
#include "runtime/screen2d/OpenGLRainbows.h"
#include "runtime/values/NumberText.h"

void PrintText(const StringValue& text, Number x, Number y) {
  const FontTable* font = FontAt(CurrentFontSlot);
  if (font != nullptr) PrintBitmapText(*font, text.CStr(), ToInt(x), ToInt(y));
}

void PrintNumber(Number value, Number x, Number y) {
  const FontTable* font = FontAt(CurrentFontSlot);
  if (font == nullptr) return;
  char text[kNumberTextMax];
  NumberToText(value, text);
  PrintBitmapText(*font, text, ToInt(x), ToInt(y));
}

void SetFontCommand(Number slot) { CurrentFontSlot = FontSlotFor(slot); }

void LoadFontFile(const StringValue& name, Number slot) {
  const int32_t f = FontSlotFor(slot);
  FontTable& font = FontTables[f];
  // The empty name asks for the built-in font; a named font that is not
  // there is a failed load, with the built-in font in its place. A file
  // that does not load leaves the font empty.
  ResolvedMedia media;
  if (name.Length() != 0 && ResolveMedia(name, media)) {
    LoadBitmapFont(font, media.path);
    if (!font.picture.HasPixels()) ReportMediaFailure(MediaFailure::kUnreadable, name);
  } else {
    BitmapImage builtin;
    MakeBuiltinFont(builtin);
    SplitFontImage(font, builtin);
  }
  WithdrawSlotTexture(OpenGLRainbows::kFontSlotBase + f);
}

void FontCharSize(Number& width, Number& height) {
  const FontTable* font = FontAt(CurrentFontSlot);
  width = font != nullptr ? font->glyphWidth : 0;
  height = font != nullptr ? font->glyphHeight : 0;
}

void QueryScreenSize(Number& width, Number& height) {
  width = static_cast<Number>(gDisplay.width);
  height = static_cast<Number>(gDisplay.height);
}
