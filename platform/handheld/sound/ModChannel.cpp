/*
 * Plays a four-track module. StartSong lays out the samples after the pattern data and resets the
 * song position, ProcessRow decodes one row's cells into each track's sample, period, step and
 * effect, and AdvanceRow moves to the next row, the next order or a pending jump. Past the song's
 * end the channel stops unless it loops.
 */
#include "platform/handheld/sound/ModChannel.h"

#include <algorithm>

#include "platform/handheld/sound/ModuleSound.h"

using namespace module_layout;

namespace {

// Tracks 0 and 3 sit left of centre, tracks 1 and 2 right.
constexpr uint32_t kStartPans[kTracks] = {64, 192, 192, 64};
constexpr int32_t kNoteDelay = 0xD;

}  // namespace

void ModChannel::SetVolume(uint32_t volume) {
  Channel::SetVolume(volume);
  // Track volumes scale by the channel's: effective 32 and track 64 give 32.
  for (ModTrack& track : tracks_) track.effective = effective_ * track.volume >> 6;
}

void ModChannel::StartSong(const ModuleSound& module, uint32_t master, uint32_t outputRate) {
  module_ = module.Data();
  patterns_ = module_ + kPatterns;
  steps_ = &StepTableFor(outputRate);
  outputRate_ = outputRate;
  songLength_ = ModuleSongLength(module_);

  samples_[0] = ModSample{};
  // Sample bodies follow the last pattern, in sample-number order.
  const uint8_t* sampleData = patterns_ + kPatternBytes * ModulePatternCount(module_);
  for (int s = 1; s <= kSampleCount; ++s) {
    const ModuleSampleRecord record = SampleRecordOf(module_, s);
    ModSample& sample = samples_[s];
    sample = ModSample{};
    if (record.words == 0) continue;
    // Loops are kept inside the sample, so the wrap never reads past it.
    sample.length = record.words * 512;
    sample.loopStart = std::min(record.loopStartWords * 512, sample.length);
    // Loop lengths of 0 or 1 word leave loopLength at 0, so there is no loop.
    if (record.loopLengthWords > 1)
      sample.loopLength = std::min(record.loopLengthWords * 512, sample.length - sample.loopStart);
    sample.volume = record.volume;
    sample.finetune = record.finetune;
    sample.data = sampleData;
    sampleData += record.words * 2;
  }

  // 50 ticks a second: 22050 Hz gives 441 samples per tick.
  samplesPerTick_ = outputRate / 50;
  speed_ = 6;
  tickCounter_ = 6;  // the first sample reads row 0
  sampleCounter_ = 0;
  orderPosition_ = 0;
  rowOffset_ = 0;
  currentPattern_ = module_[kOrders];
  const uint32_t restart = module_[kRestartPosition];
  // A restart of 127, or one past the song, restarts at order 0.
  restartPosition_ = restart == 127 || restart >= songLength_ ? 0 : restart;
  jumpPosition_ = kNoJump;
  jumpRow_ = kNoJump;
  patternDelay_ = 0;
  for (int t = 0; t < kTracks; ++t) {
    tracks_[t].pan = kStartPans[t];
    tracks_[t].sample = 0;
    tracks_[t].period = 0;
  }
  // Set before SetVolume, which reads it for the effective volume.
  master_ = master;
  loop_ = module.Loop();
  SetVolume(module.Volume());
  Start();
}

int32_t ModChannel::FinetunedFor(const ModTrack& track, int32_t period) const {
  return FinetunedPeriod(period, samples_[track.sample].finetune);
}

void ModChannel::SetTrackVolume(ModTrack& track, int32_t volume) {
  track.volume = static_cast<uint32_t>(volume);
  track.effective = effective_ * track.volume >> 6;
}

void ModChannel::ProcessRow() {
  if (orderPosition_ >= songLength_) {
    Stop();  // the song's last row has been heard
    return;
  }
  // The row time passes with no new row read.
  if (patternDelay_ != 0) {
    --patternDelay_;
    return;
  }
  // rowOffset_ counts cells, four per row; each cell is four bytes.
  const uint8_t* cell = patterns_ + kPatternBytes * currentPattern_ + rowOffset_ * 4;
  for (ModTrack& track : tracks_) {
    // High nibbles of bytes 0 and 2: 0x1_ and 0x3_ give sample 0x13.
    uint32_t sample = (cell[0] & 0xF0) | (cell[2] >> 4);
    if (sample > static_cast<uint32_t>(kSampleCount)) sample = 0;
    const int32_t period = (cell[0] & 0x0F) << 8 | cell[1];
    track.effect = cell[2] & 0x0F;
    track.parameter = cell[3];
    track.x = cell[3] >> 4;
    track.y = cell[3] & 0x0F;
    cell += 4;

    if (sample != 0) {
      track.sample = static_cast<uint8_t>(sample);
      SetTrackVolume(track, samples_[sample].volume);
    }
    // Portamento effects 3 and 5 and the note delay leave the running note; ApplyRowEffect gets
    // the raw period instead.
    const bool startsNote = track.effect != 3 && track.effect != 5 && !(track.effect == 0xE && track.x == kNoteDelay);
    if (period != 0 && startsNote) {
      track.period = FinetunedFor(track, period);
      track.position = 0;
    }
    // The step follows the period even when no new note starts.
    if (track.sample != 0) track.step = StepOf(*steps_, track.period);
    ApplyRowEffect(track, period);
  }
  AdvanceRow();
}

void ModChannel::AdvanceRow() {
  if (jumpPosition_ == kNoJump) {
    rowOffset_ += 4;
    if (rowOffset_ < kRows * 4) return;
    rowOffset_ = 0;
    if (++orderPosition_ >= songLength_) {
      // orderPosition_ stays at the song length, so the next ProcessRow stops the channel.
      if (!loop_) return;  // stops at the next row time, after this row has played
      orderPosition_ = restartPosition_;
    }
  } else {
    // A jump set during this row replaces the normal advance and is used once.
    orderPosition_ = jumpPosition_;
    rowOffset_ = jumpRow_;
    jumpPosition_ = kNoJump;
  }
  currentPattern_ = module_[kOrders + orderPosition_];
}
