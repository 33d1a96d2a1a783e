// The desktop sound load and music load over any file: the header checks
// read or refuse it, and whatever they pass the mixer library loads without
// overrunning anything, at the device's own output shape, as an effect and
// through its music player.
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/devices/WavHeaderCheck.h"
#include "platform/desktop/devices/WavWithoutGaps.h"

namespace {

bool OpenMixer() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return SDL_Init(SDL_INIT_AUDIO) == 0 &&
         Mix_OpenAudio(SoundDevice::kFrequency, AUDIO_S16SYS, SoundDevice::kChannelsOut,
                       SoundDevice::kBufferSamples) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mixerOpen = OpenMixer();
  SDL_RWops* file = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (file == nullptr) return 0;
  WavFormat format;
  if (mixerOpen && CheckMusicHeader(file, format) == SoundFault::kNone) {
    // The library reads the music file from where the check left it.
    if (Mix_Music* music = Mix_LoadMUSType_RW(file, MUS_WAV, 0)) Mix_FreeMusic(music);
    SDL_RWseek(file, 0, RW_SEEK_SET);
  }
  static WavGaps gaps;
  if (CheckEffectHeader(file, gaps) != SoundFault::kNone || !mixerOpen) {
    SDL_RWclose(file);
    return 0;
  }
  // As the effect loader does: the empty chunks' headers and the pad bytes
  // are left out of what the library reads.
  if (gaps.count != 0) file = WavWithoutGaps(file, gaps);
  if (file == nullptr) return 0;
  if (Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1)) Mix_FreeChunk(chunk);
  return 0;
}
