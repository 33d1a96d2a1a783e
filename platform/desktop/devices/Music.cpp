#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/devices/WavHeaderCheck.h"

namespace {
Mix_Music* gMusic = nullptr;
}

void StopAndFreeMusic() {
  if (gMusic == nullptr) return;
  Mix_FreeMusic(gMusic);  // halts it first when it is playing
  gMusic = nullptr;
}

// Only WAV and AIFF files whose header passes the check reach the library,
// and through its WAV player whatever the name's extension: its other
// decoders (modules, MIDI, Ogg, MP3, FLAC) and its fallback to the module
// player for any unknown file cannot be checked beforehand.
bool LoopMusicFile(const char* path) {
  StopAndFreeMusic();
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return false;
  if (!MusicHeaderPlayable(file)) {
    SDL_RWclose(file);
    SDL_SetError("Music is played from uncompressed WAV or AIFF files only");
    return false;
  }
  gMusic = Mix_LoadMUSType_RW(file, MUS_WAV, 1);  // closes the file when it fails
  if (gMusic == nullptr) return false;
  Mix_PlayMusic(gMusic, -1);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  return true;
}
