// The module player's constant tables: note periods for the sixteen
// finetunes, the nearest table entry of every period, the 8.8 resampling step
// of every period at each output rate, and the vibrato's sine. Every lookup
// clamps its argument into the table, because periods come from module files
// and from slides that may leave any range.
#pragma once

#include <cstdint>

inline constexpr int kPeriodRows = 16;     // finetunes 0..7, then -8..-1
inline constexpr int kNotesPerRow = 60;    // five octaves, lowest pitch first
inline constexpr int kPeriodEntries = kPeriodRows * kNotesPerRow;
inline constexpr int kHighestPeriod = 1712;  // the longest period of finetune 0

// The step table of one output rate: entry p = int(3546894.6 x 256 / (p x
// rate)) & 0xFFFF, entry 0 = 0.
struct StepTable {
  uint16_t steps[kHighestPeriod + 1];
};

// The table of 11025, 22050 or 44100 Hz; any other rate gets 22050's.
const StepTable& StepTableFor(uint32_t outputRate);

// The step of a period; periods outside 0..1712 take the nearest end.
inline uint16_t StepOf(const StepTable& table, int32_t period) {
  if (period < 0) period = 0;
  if (period > kHighestPeriod) period = kHighestPeriod;
  return table.steps[period];
}

// PeriodTable read as one flat list (row x 60 + note), index clamped.
int32_t PeriodAt(int32_t flatIndex);
// The flat index of the entry nearest to a period (lowest index on ties).
int32_t PeriodIndexOf(int32_t period);
// The period of the same note in row `finetune`: PeriodTable[PeriodIndexTable[p]
// + 60 x finetune], the flat index clamped to the table.
int32_t FinetunedPeriod(int32_t period, uint8_t finetune);

// int(256 x sin(pi x i / 32)), i = 0..31: one half of the vibrato wave.
extern const int32_t kVibratoTable[32];
