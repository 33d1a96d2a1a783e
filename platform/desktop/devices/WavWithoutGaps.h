// The mixer library's effect loader reads every chunk it passes with one
// read of the chunk's size and goes straight on to the next header: a read
// of 0 bytes fails, so a WAV with an empty chunk before its samples would
// not load, and the pad byte after a chunk of odd size would be read as the
// start of the next header. It is given the file as seen without those
// chunks' headers and those pad bytes instead.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "runtime/files/SoundFileLimits.h"

// The runs of bytes before a WAV's samples that the loader must not see, in
// file order: each chunk before the samples leaves at most one.
struct WavGaps {
  static constexpr uint32_t kChunkHeaderBytes = 8;
  struct Gap {
    uint32_t offset;  // in the file
    uint32_t length;
  };
  uint32_t count = 0;
  Gap gaps[kMaxWavChunksBeforeData + 1];

  void Add(uint32_t offset, uint32_t length) { gaps[count++] = Gap{offset, length}; }
};

// A stream over `file`, read from its start, without the gaps; it owns
// `file` and a copy of the gaps, and closing it closes both. Null, with
// `file` closed, when it cannot be made.
SDL_RWops* WavWithoutGaps(SDL_RWops* file, const WavGaps& gaps);
