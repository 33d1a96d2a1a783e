#include "runtime/core/Isaac.h"

#include <algorithm>
#include <cstring>

IsaacState gIsaacState;

namespace {

constexpr uint32_t kGoldenRatio = 0x9e3779b9;

void Mix(uint32_t (&w)[8]) {
  uint32_t &a = w[0], &b = w[1], &c = w[2], &d = w[3], &e = w[4], &f = w[5], &g = w[6], &h = w[7];
  a ^= b << 11; d += a; b += c;
  b ^= c >> 2;  e += b; c += d;
  c ^= d << 8;  f += c; d += e;
  d ^= e >> 16; g += d; e += f;
  e ^= f << 10; h += e; f += g;
  f ^= g >> 4;  a += f; g += h;
  g ^= h << 8;  b += g; h += a;
  h ^= a >> 9;  c += h; a += b;
}

// Adds each group of eight source words into the mixing words, mixes, and
// stores the mixing words over that group of memory.
void MixPass(IsaacState& state, const uint32_t* source, uint32_t (&w)[8]) {
  for (int group = 0; group < 256; group += 8) {
    for (int k = 0; k < 8; ++k) w[k] += source[group + k];
    Mix(w);
    std::copy(w, w + 8, state.memory + group);
  }
}

}  // namespace

void IsaacGenerate(IsaacState& state) {
  uint32_t* m = state.memory;
  state.cc += 1;
  state.bb += state.cc;
  uint32_t a = state.aa, b = state.bb;
  for (int i = 0; i < 256; ++i) {
    const uint32_t x = m[i];
    switch (i & 3) {
      case 0: a ^= a << 13; break;
      case 1: a ^= a >> 6; break;
      case 2: a ^= a << 2; break;
      default: a ^= a >> 16; break;
    }
    a += m[(i + 128) & 255];
    const uint32_t y = m[(x >> 2) & 255] + a + b;
    m[i] = y;
    b = m[(y >> 10) & 255] + x;
    state.results[i] = b;
  }
  state.aa = a;
  state.bb = b;
}

void IsaacInitialise(IsaacState& state, const uint32_t (&mixWords)[8]) {
  uint32_t w[8];
  std::copy(mixWords, mixWords + 8, w);
  state.aa = state.bb = state.cc = 0;
  for (int i = 0; i < 4; ++i) Mix(w);
  MixPass(state, state.results, w);
  MixPass(state, state.memory, w);
  IsaacGenerate(state);
}

void IsaacSeed(uint32_t seed) {
  IsaacState& state = gIsaacState;
  // Earlier results would otherwise feed into the initialisation and make
  // a second seeding with the same seed give another sequence.
  memset(state.results, 0, sizeof state.results);
  uint32_t w[8];
  std::fill(w, w + 8, kGoldenRatio);
  for (int group = 0; group < 256; group += 8) {
    w[0] += seed;
    Mix(w);
    std::copy(w, w + 8, state.memory + group);
  }
  IsaacInitialise(state, w);
}

uint32_t IsaacRefill() {
  IsaacGenerate(gIsaacState);
  return gIsaacState.results[0];
}
