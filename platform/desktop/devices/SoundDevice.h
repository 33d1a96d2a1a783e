// The desktop sound effects and music through SDL_mixer 1.2: the audio
// device, the table of loaded WAV chunks and the one piece of music.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

#include "runtime/BuildSettings.h"

class SoundDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannelsOut = 2;
  static constexpr int kBufferSamples = 4096;
  static constexpr int kMixingChannels = 16;

  // Opens the audio device; a failure leaves it closed without a report.
  void Open();
  void Close();
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

// One loaded effect; owns its chunk.
class SoundSlot {
 public:
  SoundSlot() = default;
  SoundSlot(const SoundSlot&) = delete;
  SoundSlot& operator=(const SoundSlot&) = delete;
  ~SoundSlot() { Free(); }

  void Free();
  // Replaces the chunk with the WAV at path; an unreadable file, or a WAV
  // whose header the mixer library could not convert, leaves the slot empty.
  void Load(const char* path);
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_ = nullptr;
};

class SoundSlotTable {
 public:
  static constexpr int kCount = kSoundSlotCount;

  // Null for a slot number outside the table.
  SoundSlot* Slot(int index);
  // Empties every slot from the last to the first.
  void FreeAll();

 private:
  SoundSlot slots_[kCount];
};

// Whether a mixing channel is playing; a negative channel (nothing played)
// never is.
bool ChannelPlaying(int channel);

// Replaces the music with the file at path (not resolved as media), looped
// for ever at full volume; false, with no music left, when it could not be
// loaded or is not a WAV or AIFF file whose header passes the check.
bool LoopMusicFile(const char* path);

extern SoundDevice* gSoundDevice;
extern SoundSlotTable* gSoundSlotTable;

// Start-up: device created and opened, 128 empty slots.
void CreateSoundDevice();
// The music is stopped and freed, when any is loaded.
void StopAndFreeMusic();
// End: slots freed last to first, table freed, audio closed, device deleted.
void ReleaseSoundDevice();
