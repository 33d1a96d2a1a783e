#include "platform/desktop/commands/SoundCommands.h"

#include <algorithm>
#include <string>

#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/MediaName.h"

namespace {

constexpr int kLastSlot = SoundSlotTable::kCount - 1;

Number MovieUnsupported() {
  WriteErrorLog("PLAYMOVIE + LOOPMOVIE only on Win32");
  return 0;
}

}  // namespace

void LoadSoundFile(StringValue name, Number slot, Number /*count*/) {
  // Without an audio device the mixer loads nothing: the game then runs
  // without sound rather than with failed loads, so nothing is looked up.
  if (gSoundDevice == nullptr || !gSoundDevice->IsOpen()) return;
  const int n = std::min(ToInt(slot), kLastSlot);
  SoundSlot* target = gSoundSlotTable->Slot(n);
  if (target == nullptr) {
    WriteErrorLog(("# sound slot out of range: " + std::to_string(n)).c_str());
    SetRuntimeError(kErrorOutOfRange);
    return;
  }
  ResolvedMedia media;
  if (!ResolveMedia(name, media)) return;
  // The slot has logged why its file did not load.
  target->Load(media.path);
  if (target->Chunk() == nullptr) ReportMediaFailure(MediaFailure::kUnreadable, name);
}

Number PlaySoundSlot(Number slot, Number /*pan*/, Number volume) {
  const int n = std::min(ToInt(slot), kLastSlot);
  const SoundSlot* source = gSoundSlotTable->Slot(n);
  Mix_Chunk* chunk = source != nullptr ? source->Chunk() : nullptr;
  if (chunk == nullptr) return -1;
  const int percent = ToInt(std::clamp<Number>(volume * 100, 0, 100));
  Mix_VolumeChunk(chunk, percent * MIX_MAX_VOLUME / 100);
  const int channel = Mix_PlayChannelTimed(-1, chunk, 0, -1);
  if (channel < 0) return channel;
  return n * 256 + channel;
}

Number SoundPlaying(Number identifier) {
  if (identifier < 0) return 0;
  return ChannelPlaying(ToInt(identifier) & 255) ? 1 : 0;
}

void StopAllSounds() { Mix_HaltChannel(-1); }

void PlayMusicCommand(const StringValue& name) {
  if (LoopMusicFile(name.CStr())) return;
  WriteErrorLog("PLAYMUSIC:");
  WriteErrorLog(SDL_GetError());
  // As with effects, a machine without an audio device runs silent rather
  // than with failed loads.
  if (gSoundDevice != nullptr && gSoundDevice->IsOpen()) SetRuntimeError(kErrorLoadFailed);
}

void FreeMusic() { StopAndFreeMusic(); }

Number PlayMovieCommand(const StringValue&) { return MovieUnsupported(); }
Number LoopMovieCommand(const StringValue&) { return MovieUnsupported(); }
