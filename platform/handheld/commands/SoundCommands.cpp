// Sound slots played on the mixer's effect channels; music and movies are
// not played on the handheld.
#include "platform/handheld/commands/SoundCommands.h"

#include <algorithm>

#include "platform/handheld/FileAccess.h"
#include "platform/handheld/sound/SoundSlots.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/files/MediaName.h"

namespace {

// Numbers below 0 select slot 0, and numbers past the table select the last slot.
int32_t SoundSlotFor(Number number) { return std::clamp(ToInt(number), 0, kSoundSlotCount - 1); }

}  // namespace

// The slot is clamped before the name is resolved, and an unresolved name changes nothing. A path
// that DevicePath does not convert reaches LoadSoundSlot as null, and a result of 0 is reported as
// unreadable.
void LoadSoundFile(StringValue name, Number slot, Number) {
  const int32_t n = SoundSlotFor(slot);
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) return;
  WCHAR path[MAX_PATH];
  const bool onDevice = DevicePath(media.path, path);
  if (LoadSoundSlot(n, onDevice ? path : nullptr) == 0) ReportMediaFailure(MediaFailure::kUnreadable, name);
}

// Pan and volume are ignored; the answer is the mixer's own result for the effect.
Number PlaySoundSlot(Number slot, Number, Number) {
  return static_cast<Number>(gMixer.PlayEffect(gSoundSlots[SoundSlotFor(slot)]));
}

// The identifier is read as unsigned.
Number SoundPlaying(Number identifier) { return gMixer.IsPlaying(ToUint(identifier)) != 0 ? 1 : 0; }

// Only the effect channels are stopped.
void StopAllSounds() {
  const uint32_t first = WaveMixer::kFirstEffectChannel;
  for (uint32_t channel = first; channel < first + WaveMixer::kEffectChannels; ++channel)
    gMixer.StopChannel(channel);
}

// Music and movies do nothing; the movie commands answer 0.
void PlayMusicCommand(const StringValue&) {}
void FreeMusic() {}
Number PlayMovieCommand(const StringValue&) { return 0; }
Number LoopMovieCommand(const StringValue&) { return 0; }
