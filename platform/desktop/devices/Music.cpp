#include "platform/desktop/devices/SoundDevice.h"

namespace {
Mix_Music* gMusic = nullptr;
}

void StopAndFreeMusic() {
  if (gMusic == nullptr) return;
  Mix_FreeMusic(gMusic);  // halts it first when it is playing
  gMusic = nullptr;
}

bool LoopMusicFile(const char* path) {
  StopAndFreeMusic();
  gMusic = Mix_LoadMUS(path);
  if (gMusic == nullptr) return false;
  Mix_PlayMusic(gMusic, -1);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  return true;
}
