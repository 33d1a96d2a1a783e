// A module channel: plays a four-track module one output sample at a time.
// Rows of notes and effects are read from the song's patterns at a tempo
// counted in output samples (a tick is samples-per-tick + 1 samples, a row
// speed ticks + 1 sample), and each track resamples its 8-bit sample by an
// 8.8 step looked up from its period.
#pragma once

#include <cstdint>

#include "platform/handheld/sound/Channel.h"
#include "platform/handheld/sound/ModuleLayout.h"
#include "platform/handheld/sound/ModuleTables.h"

class ModuleSound;

inline constexpr uint32_t kNoJump = 0xFFFFFF;
inline constexpr int32_t kDelayDone = 0xFFFFFF;

struct ModSample {
  uint32_t length = 0;      // 24.8, in sample bytes
  uint32_t loopStart = 0;   // 24.8
  uint32_t loopLength = 0;  // 24.8; 0 = no loop
  uint8_t volume = 0;
  uint8_t finetune = 0;
  const uint8_t* data = nullptr;  // null = silent
};

struct ModTrack {
  int32_t period = 0;  // current period
  uint8_t sample = 0;  // 0 = none
  uint32_t step = 0;   // 8.8
  uint32_t volume = 0;
  uint32_t effective = 0;
  uint8_t effect = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t parameter = 0;
  uint32_t position = 0;  // 24.8, in sample bytes
  uint32_t pan = 0;       // 0..256: the share that goes right
  // Effect state.
  int32_t slide = 0;
  int32_t portamentoPeriod = 0;
  int32_t tonePortamentoTarget = 0;
  int32_t tonePortamentoSpeed = 0;
  uint32_t arpeggioCounter = 0;
  uint32_t arpeggioSteps[3] = {};
  uint32_t vibratoPosition = 0;
  uint32_t vibratoSpeed = 9;
  uint32_t vibratoDepth = 2;
  int32_t delayCounter = 0;
  int32_t delayedPeriod = 0;
  uint32_t cutCounter = 0;
};

class ModChannel : public Channel {
 public:
  // As Channel::SetVolume, then every track's effective volume follows.
  void SetVolume(uint32_t volume) override;

  // Starts the song from row 0 of order 0; the module must fit its data
  // (ModuleFitsIn). Each track keeps its effect state from the last song.
  void StartSong(const ModuleSound& module, uint32_t master, uint32_t outputRate);

  // Advances the song by one output sample and adds the four tracks (in mono
  // only to `left`).
  void MixSample(int32_t& left, int32_t& right, bool stereo) {
    if (tickCounter_ == speed_) {
      ProcessRow();
      tickCounter_ = 0;
      if (!IsPlaying()) return;
    } else if (sampleCounter_ == samplesPerTick_) {
      ++tickCounter_;
      sampleCounter_ = 0;
      if (tickCounter_ != speed_) ApplyTickEffects();
    } else {
      ++sampleCounter_;
    }
    for (ModTrack& track : tracks_) MixTrack(track, left, right, stereo);
  }

  const ModTrack& Track(int t) const { return tracks_[t]; }
  uint32_t OrderPosition() const { return orderPosition_; }
  uint32_t Row() const { return rowOffset_ / 4; }
  uint32_t Speed() const { return speed_; }
  uint32_t SamplesPerTick() const { return samplesPerTick_; }

 private:
  void MixTrack(ModTrack& track, int32_t& left, int32_t& right, bool stereo) {
    const ModSample& sample = samples_[track.sample];
    if (!sample.data) return;
    if (sample.loopLength == 0) {
      if (track.position >= sample.length) return;  // ended: silent, and stays where it is
    } else if (track.position >= sample.loopStart + sample.loopLength) {
      track.position = sample.loopStart + (track.position - sample.loopStart) % sample.loopLength;
    }
    const int32_t b = static_cast<int8_t>(sample.data[track.position >> 8]);
    const auto e = static_cast<int32_t>(track.effective);
    if (stereo) {
      const int32_t r = e * static_cast<int32_t>(track.pan) >> 8;
      right += b * r;
      left += b * (e - r);
    } else {
      left += b * e;
    }
    track.position += track.step;
  }

  void ProcessRow();
  void AdvanceRow();
  void ApplyRowEffect(ModTrack& track, int32_t cellPeriod);
  void ApplyTickEffects();
  void ApplyTickEffect(ModTrack& track);
  void SetTonePortamentoTarget(ModTrack& track, int32_t cellPeriod);
  void SetTrackVolume(ModTrack& track, int32_t volume);
  // Volume + change, clamped to 0..64.
  void AddTrackVolume(ModTrack& track, int32_t change);
  int32_t FinetunedFor(const ModTrack& track, int32_t period) const;

  const uint8_t* module_ = nullptr;
  const uint8_t* patterns_ = nullptr;
  const StepTable* steps_ = nullptr;
  uint32_t outputRate_ = 0;
  uint32_t songLength_ = 1;
  uint32_t currentPattern_ = 0;
  uint32_t rowOffset_ = 0;  // row x 4: the cell index of track 0
  uint32_t orderPosition_ = 0;
  uint32_t restartPosition_ = 0;
  uint32_t samplesPerTick_ = 0;
  uint32_t sampleCounter_ = 0;
  uint32_t speed_ = 6;
  uint32_t tickCounter_ = 0;
  ModTrack tracks_[module_layout::kTracks];
  ModSample samples_[module_layout::kSampleCount + 1];  // entry 0 stays silent
  uint32_t jumpPosition_ = kNoJump;
  uint32_t jumpRow_ = 0;
  uint32_t patternDelay_ = 0;
};
