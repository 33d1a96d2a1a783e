// The background image: grabbing, loading and fading it in. Whenever a
// command gives the background a picture, the application is told to start
// every frame from it.
#include "platform/handheld/HandheldApp.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Background.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/RuntimeLinks.h"
#include "runtime/files/MediaName.h"

SpriteImage BackgroundSprite;

namespace {

// The fade's alpha levels: 1, 17, ... 241, sixteen frames.
constexpr int16_t kFirstFadeLevel = 1;
constexpr int16_t kFadeStep = 16;
constexpr int16_t kLastFadeLevel = 254;

void StartFramesFromBackground() {
  if (gHandheldApp != nullptr) gHandheldApp->SetBackgroundRefill(&RefillFromBackground);
}

// The whole screen cut from the top-left of the image, no key colour.
void LoadScreenImage(SpriteImage& sprite, const char* path) {
  const SpriteRect screen{0, 0, gDisplay.width - 1, gDisplay.height - 1};
  LoadSpriteImage(sprite, path, &screen, 0);
}

// A file that does not load leaves the background empty and is reported;
// the program goes on.
void LoadBackgroundPath(const StringValue& name, const char* path) {
  LoadScreenImage(BackgroundSprite, path);
  StartFramesFromBackground();
  CopyBackgroundToScreen(BackgroundSprite);
  if (!BackgroundSprite.HasPixels()) ReportMediaFailure(MediaFailure::kUnreadable, name);
}

}  // namespace

bool RefillFromBackground() {
  if (BackgroundSprite.height == 0) return false;
  CopyBackgroundToScreen(BackgroundSprite);
  return true;
}

void GrabBackgroundCommand() {
  GrabScreenSprite(BackgroundSprite);
  StartFramesFromBackground();
}

void LoadBackgroundFile(const StringValue& name) {
  ResolvedMedia media;
  if (ResolveMedia(name, media)) LoadBackgroundPath(name, media.path);
}

void FadeToBackground(const StringValue& name) {
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) return;
  GrabBackgroundCommand();
  SpriteImage incoming;
  LoadScreenImage(incoming, media.path);
  // Both images are added onto the old picture each frame, the old one
  // fading out as the new one fades in.
  for (int16_t level = kFirstFadeLevel; level <= kLastFadeLevel; level += kFadeStep) {
    gDisplay.SetAlphaMode(static_cast<int16_t>(255 - level));
    BlitSprite(BackgroundSprite, 0, 0);
    gDisplay.SetAlphaMode(level);
    BlitSprite(incoming, 0, 0);
    PresentFrame();
  }
  CopyBackgroundToScreen(incoming);
  PresentFrame();
  LoadBackgroundPath(name, media.path);
}
