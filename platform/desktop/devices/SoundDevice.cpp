#include "platform/desktop/devices/SoundDevice.h"

#include "platform/desktop/devices/WavHeaderCheck.h"
#include "runtime/core/NumberConvert.h"

SoundDevice* gSoundDevice = nullptr;
SoundSlotTable* gSoundSlotTable = nullptr;

void SoundDevice::Open() {
  open_ = false;
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannelsOut, kBufferSamples) != 0) return;
  Mix_AllocateChannels(kMixingChannels);
  open_ = true;
}

void SoundDevice::Close() {
  Mix_CloseAudio();
  open_ = false;
}

void SoundSlot::Free() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SoundSlot::Load(const char* path) {
  Free();
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return;
  if (WavHeaderPlayable(file)) {
    chunk_ = Mix_LoadWAV_RW(file, 1);
  } else {
    SDL_RWclose(file);
  }
}

SoundSlot* SoundSlotTable::Slot(int index) { return InRange(index, kCount) ? &slots_[index] : nullptr; }

void SoundSlotTable::FreeAll() {
  for (int i = kCount - 1; i >= 0; --i) slots_[i].Free();
}

// SDL_mixer indexes its channel table with any negative channel but -1.
bool ChannelPlaying(int channel) { return channel >= 0 && Mix_Playing(channel) != 0; }

void CreateSoundDevice() {
  gSoundDevice = new SoundDevice;
  gSoundDevice->Open();
  gSoundSlotTable = new SoundSlotTable;
}

void ReleaseSoundDevice() {
  if (gSoundSlotTable != nullptr) {
    gSoundSlotTable->FreeAll();
    delete gSoundSlotTable;
    gSoundSlotTable = nullptr;
  }
  if (gSoundDevice != nullptr) {
    gSoundDevice->Close();
    delete gSoundDevice;
    gSoundDevice = nullptr;
  }
}
