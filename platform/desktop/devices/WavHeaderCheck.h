// Checks a WAV file's header before the mixer library loads it. The
// library's converter overruns the stack for rates, channel counts and
// sample sizes far from its output's, and decodes compressed WAVs without
// checking them, so only plain PCM of the shapes it converts goes on to it.
#pragma once

#include <SDL.h>

#include <cstdint>

struct WavFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

// Reads "RIFF" size "WAVE" and the chunks after it, without padding, up to
// the "data" chunk, from the file's current position; the format is the first
// "fmt " chunk's. False when the file is not a WAV, ends first, has no format
// before its data, or has a chunk that claims more bytes than are left.
bool ReadWavFormat(SDL_RWops* file, WavFormat& format);
// Uncompressed PCM of 8 or 16 bits, 1, 2, 4 or 6 channels, at a rate the
// converter reaches from any of those shapes.
bool WavFormatPlayable(const WavFormat& format);
// Both, then the position is back where it was.
bool WavHeaderPlayable(SDL_RWops* file);
