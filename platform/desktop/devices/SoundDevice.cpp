/*
 * gSoundDevice opens SDL_mixer's output, and gSoundSlotTable holds the loaded effect chunks.
 * CreateSoundDevice makes the table even when the audio fails to open, so callers test IsOpen. A
 * slot load frees the old chunk, opens only plain files, checks the header, strips any gaps the
 * check found and logs why a file did not load. ReleaseSoundDevice frees every chunk before it
 * closes the audio.
 */
#include "platform/desktop/devices/SoundDevice.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/desktop/devices/WavHeaderCheck.h"
#include "platform/desktop/devices/WavWithoutGaps.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/files/OpenFileNoCase.h"

SoundDevice* gSoundDevice = nullptr;
SoundSlotTable* gSoundSlotTable = nullptr;

void SoundDevice::Open() {
  open_ = false;
  // A failed open leaves open_ false, and no channels are allocated.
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

namespace {

// One entry naming the file and why it did not load.
void LogEffectNotLoaded(const char* path, const char* reason) {
  std::string text = "LOADSOUND: ";
  // A null or empty reason is logged as "unreadable".
  text.append(path).append(" not loaded: ").append(reason != nullptr && *reason != '\0' ? reason : "unreadable");
  WriteErrorLog(text.c_str());
}

}  // namespace

void SoundSlot::Load(const char* path) {
  // Freed first, so any failed load leaves the slot empty.
  Free();
  // Only a plain file: opening a pipe without a writer would wait for ever.
  FILE* plain = OpenRegularFile(path, "rb");
  if (plain == nullptr) {
    LogEffectNotLoaded(path, "not a plain file that can be read");
    return;
  }
  SDL_RWops* file = SDL_RWFromFP(plain, 1);
  if (file == nullptr) {
    fclose(plain);
    LogEffectNotLoaded(path, SDL_GetError());
    return;
  }
  auto gaps = std::make_unique<WavGaps>();
  if (const SoundFault fault = CheckEffectHeader(file, *gaps); fault != SoundFault::kNone) {
    SDL_RWclose(file);
    LogEffectNotLoaded(path, SoundFaultText(fault));
    return;
  }
  // When WavWithoutGaps answers null, no chunk loads and SDL's error is logged.
  if (gaps->count != 0) file = WavWithoutGaps(file, *gaps);
  if (file != nullptr) chunk_ = Mix_LoadWAV_RW(file, 1);
  if (chunk_ == nullptr) LogEffectNotLoaded(path, SDL_GetError());
}

// An index outside 0..kCount-1 answers null, which the callers check.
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
  // The chunks are freed while the mixer is still open, before Mix_CloseAudio.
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
