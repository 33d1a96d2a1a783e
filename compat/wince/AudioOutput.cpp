/*
 * Plays the wave device's sound on the host: once started, SDL's audio callback pulls each buffer
 * it needs from the wave device, so the host sets the pace of playback.
 */
#include "compat/wince/AudioOutput.h"

#include <SDL/SDL.h>

#include "compat/wince/WaveDevice.h"

namespace device {

namespace {

void Pull(void*, Uint8* stream, int length) { PullWaveBytes(stream, static_cast<size_t>(length)); }

}  // namespace

bool StartAudioOutput(const WAVEFORMATEX& format) {
  // The audio subsystem is started only when it is not already running.
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(format.nSamplesPerSec);
  wanted.format = AUDIO_U8;
  wanted.channels = static_cast<Uint8>(format.nChannels);
  wanted.samples = 512;
  wanted.callback = Pull;
  if (SDL_OpenAudio(&wanted, nullptr) != 0) return false;
  SDL_PauseAudio(0);
  return true;
}

void StopAudioOutput() {
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudio();
}

}  // namespace device
