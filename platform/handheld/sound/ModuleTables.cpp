/*
 * Builds all the tables once, on first use: the period table of the sixteen finetunes, the nearest
 * entry for each period 0..1712, and the step tables of the three rates. The lookups below clamp
 * their indexes into these tables.
 */
#include "platform/handheld/sound/ModuleTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Finetune 0. Every other row is the same note tuned by eighths of a
// semitone: trunc(row0 x 2^(-finetune / 96)).
constexpr int32_t kFinetuneZero[kNotesPerRow] = {
    1712, 1616, 1525, 1440, 1357, 1281, 1209, 1141, 1077, 1017, 961, 907, 856, 808, 762,
    720,  678,  640,  604,  570,  538,  508,  480,  453,  428,  404, 381, 360, 339, 320,
    302,  285,  269,  254,  240,  226,  214,  202,  190,  180,  170, 160, 151, 143, 135,
    127,  120,  113,  107,  101,  95,   90,   85,   80,   76,   71,  67,  64,  60,  57};

constexpr uint32_t kTableRates[] = {11025, 22050, 44100};

struct Tables {
  int32_t periods[kPeriodEntries];
  int32_t nearestIndex[kHighestPeriod + 1];
  StepTable steps[3];

  Tables() {
    for (int row = 0; row < kPeriodRows; ++row) {
      // Rows 8..15 hold finetunes -8..-1. Finetune 1 turns 1712 into 1699, and -8 turns it into
      // 1813, which is above kHighestPeriod.
      const int finetune = row < 8 ? row : row - 16;
      for (int note = 0; note < kNotesPerRow; ++note)
        periods[row * kNotesPerRow + note] =
            static_cast<int32_t>(kFinetuneZero[note] * std::pow(2.0, -finetune / 96.0));
    }
    // Brute-force search; the strict < keeps the lowest index on ties.
    for (int32_t p = 0; p <= kHighestPeriod; ++p) {
      int32_t best = 0;
      for (int32_t i = 1; i < kPeriodEntries; ++i)
        if (std::abs(periods[i] - p) < std::abs(periods[best] - p)) best = i;
      nearestIndex[p] = best;
    }
    for (int t = 0; t < 3; ++t) {
      steps[t].steps[0] = 0;
      // At 22050 Hz, period 428 gives 908005017.6 / 9437400 = 96, which is 0.375 input bytes per
      // output sample. Values above 0xFFFF keep only their low 16 bits, as with period 1 at 11025
      // Hz (82358).
      for (int32_t p = 1; p <= kHighestPeriod; ++p)
        steps[t].steps[p] = static_cast<uint16_t>(
            static_cast<uint32_t>(3546894.6 * 256.0 / (static_cast<double>(p) * kTableRates[t])) & 0xFFFF);
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

int32_t ClampPeriod(int32_t period) { return std::clamp(period, 0, kHighestPeriod); }

}  // namespace

const int32_t kVibratoTable[32] = {0,   25,  49,  74,  97,  120, 142, 162, 181, 197, 212,
                                   225, 236, 244, 251, 254, 256, 254, 251, 244, 236, 225,
                                   212, 197, 181, 162, 142, 120, 97,  74,  49,  25};

const StepTable& StepTableFor(uint32_t outputRate) {
  const Tables& tables = TheTables();
  if (outputRate == 11025) return tables.steps[0];
  if (outputRate == 44100) return tables.steps[2];
  return tables.steps[1];
}

int32_t PeriodAt(int32_t flatIndex) { return TheTables().periods[std::clamp(flatIndex, 0, kPeriodEntries - 1)]; }

int32_t PeriodIndexOf(int32_t period) { return TheTables().nearestIndex[ClampPeriod(period)]; }

// For period 428 with finetune 1: the nearest entry is index 24 of row 0, adding 60 gives row 1's
// 428 x 2^(-1/96), and that truncates to 424.
int32_t FinetunedPeriod(int32_t period, uint8_t finetune) {
  return PeriodAt(PeriodIndexOf(period) + kNotesPerRow * finetune);
}
