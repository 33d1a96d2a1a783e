// The effects of a module cell: what each does on its own row and on the
// following ticks of that row.
#include <algorithm>

#include "platform/handheld/sound/ModChannel.h"

namespace {

// Effect numbers of a cell. Each one is handled on its row by ApplyRowEffect and on the row's
// later ticks by ApplyTickEffect; numbers not listed, such as 7 and 8, do nothing in either.
enum Effect : uint8_t {
  kArpeggio = 0x0,
  kPortamentoUp = 0x1,
  kPortamentoDown = 0x2,
  kTonePortamento = 0x3,
  kVibrato = 0x4,
  kTonePortamentoSlide = 0x5,
  kVibratoSlide = 0x6,
  kSampleOffset = 0x9,
  kVolumeSlide = 0xA,
  kPositionJump = 0xB,
  kSetVolume = 0xC,
  kPatternBreak = 0xD,
  kExtended = 0xE,
  kSetSpeed = 0xF,
};

// Sub-effects chosen by x when the effect is kExtended; y is their argument.
enum Extended : uint8_t {
  kVolumeUp = 0xA,
  kVolumeDown = 0xB,
  kNoteCut = 0xC,
  kNoteDelay = 0xD,
  kPatternDelay = 0xE,
};

// The largest speed; larger parameters set the tempo instead.
constexpr uint8_t kMaxSpeed = 32;
// Slides keep going every tick; this keeps their period far from overflow
// while still outside every table.
constexpr int32_t kPeriodLimit = 0xFFFF;

// The per-tick volume change of a slide: x = 3, y = 0 gives +3, x = 0, y = 5 gives -5, and a zero
// parameter gives 0.
int32_t SlideAmount(const ModTrack& track) {
  if (track.parameter == 0) return 0;
  return track.x != 0 ? track.x : -static_cast<int32_t>(track.y);
}

// Moves the period toward the target by the speed without passing it: from 400 toward 428 at speed
// 16 it goes 416, then 428 and stays there.
void TonePortamento(ModTrack& track, const StepTable& steps) {
  if (track.period < track.tonePortamentoTarget)
    track.period = std::min(track.period + track.tonePortamentoSpeed, track.tonePortamentoTarget);
  else
    track.period = std::max(track.period - track.tonePortamentoSpeed, track.tonePortamentoTarget);
  track.step = StepOf(steps, track.period);
}

// Positions 0..31 raise the period by depth x sine / 256, and 32..63 lower it. At position 16 with
// depth 2, the table value 256 adds 512, which is two period units after the shift.
void Vibrato(ModTrack& track, const StepTable& steps) {
  const uint32_t position = track.vibratoPosition;
  const int32_t depth = static_cast<int32_t>(track.vibratoDepth);
  const int32_t v = position < 32 ? track.period * 256 + depth * kVibratoTable[position]
                                  : track.period * 256 - depth * kVibratoTable[position - 32];
  track.step = StepOf(steps, v >> 8);
  // The position wraps at 64: with speed 9 it goes 0, 9, ... 63, then 8.
  track.vibratoPosition = (position + track.vibratoSpeed) % 64;
}

}  // namespace

// A cell with a note sets a new finetuned target. A cell without one keeps the old target; only a
// track with no target yet aims at its current period.
void ModChannel::SetTonePortamentoTarget(ModTrack& track, int32_t cellPeriod) {
  if (cellPeriod != 0)
    track.tonePortamentoTarget = FinetunedFor(track, cellPeriod);
  else if (track.tonePortamentoTarget == 0)
    track.tonePortamentoTarget = FinetunedFor(track, track.period);
}

void ModChannel::AddTrackVolume(ModTrack& track, int32_t change) {
  SetTrackVolume(track, std::clamp<int32_t>(static_cast<int32_t>(track.volume) + change, 0, 64));
}

// Sets each effect's state on the row's own tick. ApplyTickEffect then uses that state on ticks
// 1..speed-1 of the same row.
void ModChannel::ApplyRowEffect(ModTrack& track, int32_t cellPeriod) {
  switch (track.effect) {
    case kArpeggio:
      if (track.parameter == 0) break;
      track.arpeggioCounter = 0;
      // Step 0 is the current note. Steps 1 and 2 are the entries x and y further along the flat
      // period table from the entry nearest the current period.
      track.arpeggioSteps[0] = track.step;
      {
        const int32_t index = PeriodIndexOf(track.period);
        track.arpeggioSteps[1] = StepOf(*steps_, PeriodAt(index + track.x));
        track.arpeggioSteps[2] = StepOf(*steps_, PeriodAt(index + track.y));
      }
      break;
    case kPortamentoUp:
    case kPortamentoDown:
      // The slide starts from the period the row left the track with.
      track.portamentoPeriod = track.period;
      break;
    case kTonePortamento:
      SetTonePortamentoTarget(track, cellPeriod);
      if (track.parameter != 0) track.tonePortamentoSpeed = track.parameter;
      break;
    case kVibrato:
      if (track.parameter != 0) track.vibratoSpeed = track.x, track.vibratoDepth = track.y;
      break;
    case kTonePortamentoSlide:
      SetTonePortamentoTarget(track, cellPeriod);
      track.slide = SlideAmount(track);
      break;
    case kVibratoSlide:
    case kVolumeSlide:
      track.slide = SlideAmount(track);
      break;
    case kSampleOffset:
      track.position = uint32_t{track.parameter} << 16;  // parameter x 256 bytes, 24.8
      break;
    case kPositionJump:
      // A jump past the song's end is held to its last order, and the row always restarts at 0.
      jumpPosition_ = std::min<uint32_t>(track.parameter, songLength_ - 1);
      jumpRow_ = 0;
      break;
    case kSetVolume:
      SetTrackVolume(track, track.parameter);  // not clamped: up to 255
      break;
    case kPatternBreak: {
      // x and y are read as decimal digits: x = 1, y = 6 gives row 16, cell offset 64. Anything
      // above 63 gives row 63.
      const uint32_t row = std::min(10u * track.x + track.y, 63u) * 4;
      // Goes to the next order. From the last order it returns to the restart position only when
      // looping; otherwise no jump is set.
      if (orderPosition_ + 1 < songLength_)
        jumpPosition_ = orderPosition_ + 1, jumpRow_ = row;
      else if (loop_)
        jumpPosition_ = restartPosition_, jumpRow_ = row;
      break;
    }
    case kExtended:
      switch (track.x) {
        case kVolumeUp:
          AddTrackVolume(track, track.y);
          break;
        case kVolumeDown:
          AddTrackVolume(track, -static_cast<int32_t>(track.y));
          break;
        case kNoteCut:
          // Silences the track on tick y; y = 0 never cuts.
          track.cutCounter = track.y;
          break;
        case kNoteDelay:
          // y = 0 stores -1, so the note starts on tick 1. y = 2 stores 1, which counts down over
          // ticks 1 and 2, so the note starts on tick 3.
          track.delayCounter = track.y - 1;
          track.delayedPeriod = cellPeriod;
          break;
        case kPatternDelay:
          patternDelay_ = track.y;
          break;
      }
      break;
    case kSetSpeed:
      // Parameters up to 32 set the ticks per row; larger ones set the samples per tick. For
      // example, 125 at 22050 Hz gives 22050 / (250 / 5) = 441.
      if (track.parameter <= kMaxSpeed)
        speed_ = track.parameter;
      else
        samplesPerTick_ = outputRate_ / ((2u * track.parameter) / 5);
      break;
  }
}

void ModChannel::ApplyTickEffects() {
  for (ModTrack& track : tracks_) ApplyTickEffect(track);
}

void ModChannel::ApplyTickEffect(ModTrack& track) {
  switch (track.effect) {
    case kArpeggio:
      if (track.parameter == 0) break;
      // Cycles through steps 1, 2, 0, 1, ..., one per tick.
      track.arpeggioCounter = (track.arpeggioCounter + 1) % 3;
      track.step = track.arpeggioSteps[track.arpeggioCounter];
      break;
    case kPortamentoUp:
    case kPortamentoDown: {
      // Up subtracts from the period, which raises the pitch; down adds to it.
      const int32_t change = track.effect == kPortamentoUp ? -track.parameter : track.parameter;
      track.portamentoPeriod = std::clamp(track.portamentoPeriod + change, -kPeriodLimit, kPeriodLimit);
      // A period of exactly 0 leaves the step as it was. Negative periods reach StepOf, which
      // clamps them to 0.
      if (track.portamentoPeriod != 0) track.step = StepOf(*steps_, track.portamentoPeriod);
      track.period = track.portamentoPeriod;
      break;
    }
    case kTonePortamento:
      TonePortamento(track, *steps_);
      break;
    case kVibrato:
      Vibrato(track, *steps_);
      break;
    case kTonePortamentoSlide:
      TonePortamento(track, *steps_);
      AddTrackVolume(track, track.slide);
      break;
    case kVibratoSlide:
      Vibrato(track, *steps_);
      AddTrackVolume(track, track.slide);
      break;
    case kVolumeSlide:
      AddTrackVolume(track, track.slide);
      break;
    case kExtended:
      if (track.x == kNoteCut && track.cutCounter != 0) {
        // Only the effective volume is zeroed; the track's volume field is left as it is.
        if (--track.cutCounter == 0) track.effective = 0;
      } else if (track.x == kNoteDelay) {
        // -1 marks the tick on which the delayed note starts, and kDelayDone keeps it from
        // starting a second time.
        if (track.delayCounter == -1) {
          track.step = StepOf(*steps_, track.delayedPeriod);
          track.period = track.delayedPeriod;
          track.delayCounter = kDelayDone;
        } else if (track.delayCounter != kDelayDone) {
          --track.delayCounter;
        }
      }
      break;
  }
}
