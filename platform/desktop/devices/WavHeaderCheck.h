// Checks a sound file's header before the mixer library loads it. The
// library's converter overruns the stack for rates, channel counts and
// sample sizes far from its output's, and decodes compressed WAVs without
// checking them, so only plain PCM of the shapes it converts goes on to it.
// Its music reader is frailer still: it frees twice when the data comes
// without a format or after a chunk it does not know before the format,
// takes the last of two formats, and reads on misaligned, for ever, after a
// chunk of odd size, whose pad byte it does not skip.
#pragma once

#include <SDL.h>

#include <cstdint>

struct WavFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t dataBytes = 0;
  bool aiff = false;  // an AIFF file rather than a RIFF WAVE
  // Before the data: a chunk of odd size, a second format chunk, or in a
  // WAV a chunk other than "LIST" or "fact" before the format chunk.
  bool musicMisreads = false;
};

// Reads "RIFF" size "WAVE" (or "FORM" size "AIFF") and the chunks after it,
// without padding, up to the "data" ("SSND") chunk, from the file's current
// position; the format is the first "fmt " ("COMM") chunk's. False when the
// file is neither, ends first, has no format before its data, has more
// chunks before its data than any real file, or has a chunk that claims
// more bytes than are left.
bool ReadWavFormat(SDL_RWops* file, WavFormat& format);
// Uncompressed PCM of 8 or 16 bits, 1, 2, 4 or 6 channels, at a rate the
// converter reaches from any of those shapes.
bool WavFormatPlayable(const WavFormat& format);
// A WAV (not AIFF) of a playable format whose samples, converted to the
// device's output, stay within the decoded-size bound; then the position is
// back where it was.
bool WavHeaderPlayable(SDL_RWops* file);
// A WAV or AIFF of a playable format whose chunks before the data the
// library's music player reads as the check does, with samples enough that
// looping them is cheap (it streams them, so their size is not bounded
// above); then the position is back where it was.
bool MusicHeaderPlayable(SDL_RWops* file);
