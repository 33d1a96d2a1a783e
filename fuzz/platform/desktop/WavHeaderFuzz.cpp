// The desktop sound load over any file: the header check reads or refuses
// it, and whatever it passes the mixer library loads without overrunning
// anything, at the device's own output shape.
#include <SDL_mixer.h>

#include <cstdlib>

#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/devices/WavHeaderCheck.h"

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
  if (!WavHeaderPlayable(file) || !mixerOpen) {
    SDL_RWclose(file);
    return 0;
  }
  if (Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1)) Mix_FreeChunk(chunk);
  return 0;
}
