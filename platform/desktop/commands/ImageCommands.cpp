// Loading, grabbing and saving sprites and backgrounds.
#include "platform/desktop/commands/Commands2D.h"
#include "platform/desktop/commands/Commands2DConvert.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/MediaName.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {

int32_t SpriteSlot(Number slot) {
  const int32_t n = ToInt(slot);
  return OpenGLRainbows::ValidSprite(n) ? n : -1;
}

Number LoadSprite(const StringValue& name, Number slot, bool normalMap) {
  const int32_t n = SpriteSlot(slot);
  ResolvedMedia media;
  if (n < 0 || !ResolveMedia(name, media)) return 0;
  gScreen->FreeSprite(n);
  if (gScreen->LoadSpriteSlot(n, media.path, kKeyColour, normalMap) != 0) return 1;
  ReportMediaFailure(MediaFailure::kUnreadable, name);
  return 0;
}

// The background is the picture the game runs on: without it the program
// ends, whether its file is missing or unreadable.
void LoadBackgroundOrEnd(int32_t a, const StringValue& name, const char* path) {
  if (gScreen->LoadBackground(a, path) != 0) return;
  ReportMediaFailure(MediaFailure::kUnreadable, name);
  EndProgram();
}

}  // namespace

void LoadSpriteFile(const StringValue& name, Number slot) { LoadSprite(name, slot, false); }

Number LoadNormalMapFile(const StringValue& name, Number slot) {
  return LoadSprite(name, slot, true);
}

Number GrabSpriteCommand(Number slot, Number x, Number y, Number width, Number height) {
  const int32_t n = SpriteSlot(slot);
  if (n < 0) return 0;
  return static_cast<Number>(
      gScreen->GrabScreenIntoSprite(n, ToInt(x), ToInt(y), ToInt(width), ToInt(height)));
}

Number SaveSpriteCommand(Number slot, const StringValue& name) {
  const int32_t n = SpriteSlot(slot);
  if (n < 0) return 0;
  return static_cast<Number>(gScreen->SaveSpriteToFile(n, name.CStr()));
}

Number SaveScreenCommand(const StringValue& name) {
  return static_cast<Number>(gScreen->SaveScreen(name.CStr()));
}

void ClearScreenCommand() {
  gScreen->ClearColourBuffer();
  gScreen->FreeBackground(0);
}

void GrabBackgroundCommand() { gScreen->GrabBackground(0); }

void LoadBackgroundFile(const StringValue& name) {
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) EndProgram();
  LoadBackgroundOrEnd(0, name, media.path);
  gScreen->DrawBackground(0);
}

void FadeToBackground(const StringValue& name) {
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) EndProgram();
  // Loaded before the screen is grabbed: a fade that cannot happen ends
  // the program with the screen untouched.
  LoadBackgroundOrEnd(1, name, media.path);
  gScreen->GrabBackground(0);
  // The fade presents its own frames; a quit asked for meanwhile ends the
  // program as it would at a present.
  if (!gScreen->CrossFade(0, 1)) EndProgramWithError(kErrorPlainEnd);
  gScreen->FreeBackground(1);
  LoadBackgroundOrEnd(0, name, media.path);
  gScreen->DrawBackground(0);
  gScreen->SetAlphaMode(0.0f);
}
