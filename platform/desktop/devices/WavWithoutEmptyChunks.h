// The mixer library's effect loader reads every chunk it passes with one
// read of the chunk's size, and a read of 0 bytes fails: a WAV with an empty
// chunk before its samples would not load. It is given the file as seen
// without those chunks' headers instead.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "runtime/files/SoundFileLimits.h"

// Where the empty chunks before a WAV's samples begin in the file, in file
// order; each takes the 8 bytes of its header.
struct EmptyChunks {
  static constexpr uint32_t kHeaderBytes = 8;
  uint32_t count = 0;
  uint32_t offsets[kMaxWavChunksBeforeData + 1];
};

// A stream over `file`, read from its start, without the empty chunks; it
// owns `file` and a copy of the offsets, and closing it closes both. Null,
// with `file` closed, when it cannot be made.
SDL_RWops* WavWithoutEmptyChunks(SDL_RWops* file, const EmptyChunks& empty);
