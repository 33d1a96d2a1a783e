// The ISAAC random generator behind the language's random-number command:
// the published algorithm over a 256-word state, with the 32-bit seed
// folded into the mixing words before the published initialisation.
#pragma once

#include <cstdint>

struct IsaacState {
  uint32_t results[256];
  uint32_t memory[256];
  uint32_t aa, bb, cc;
};

// The generator the runtime uses; all zero before it is seeded.
extern IsaacState gIsaacState;

// One new block of 256 results.
void IsaacGenerate(IsaacState& state);
// The published initialisation from eight starting mixing words: four
// mixes, a pass over the result words and one over memory, then one block.
void IsaacInitialise(IsaacState& state, const uint32_t (&mixWords)[8]);

// Seeds the runtime's generator; the same seed always gives the same
// sequence. Start-up calls it once with the millisecond clock.
void IsaacSeed(uint32_t seed);
// Generates a new block and answers its first word.
uint32_t IsaacRefill();
