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

#include "platform/desktop/devices/WavWithoutGaps.h"

// What a header check found wrong, the first fault it met.
enum class SoundFault {
  kNone,
  kNotWavOrAiff,       // neither "RIFF" "WAVE" nor "FORM" "AIFF"
  kEndsEarly,          // the file ends before the samples begin
  kChunkBeyondEnd,     // a chunk claims more bytes than the file has left
  kChunkTooLarge,      // a chunk before the samples beyond the sound bound
  kTooManyChunks,      // more chunks before the samples than any real file
  kNoFormat,           // samples before any format chunk
  kShortFormat,        // a format chunk too short for its fields
  kCompressed,         // a WAV format other than plain PCM
  kUnplayableShape,    // bits, channels or rate the converter cannot take
  kTooLarge,           // effects: samples beyond the bound, as read or converted
  kNotAnEffect,        // effects: an AIFF, which the effect loader does not read
  kTooShort,           // music: too few frames to loop cheaply
  kOddChunk,           // music: a chunk of odd size before the samples
  kSecondFormat,       // music: a second format chunk before the samples
  kChunkBeforeFormat,  // music: a WAV chunk other than "LIST" or "fact" before the format
};

struct WavFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;  // 0 for an AIFF rate that is not a whole number
  uint16_t bits = 0;
  uint32_t dataBytes = 0;  // the sample bytes of the data ("SSND") chunk
  bool aiff = false;       // an AIFF file rather than a RIFF WAVE
  // The frames an AIFF's format chunk declares: its music is looped over
  // these, whatever its sample chunk holds.
  uint32_t declaredFrames = 0;
  // The first chunk before the data that the music reader misreads (one of
  // the music faults, kNone when there is none), and that chunk's id.
  SoundFault musicMisread = SoundFault::kNone;
  char misreadChunk[4] = {};

  // Frames the sample chunk holds.
  uint32_t Frames() const;
  // Frames the music player loops over: for an AIFF, no more than its
  // format chunk declares.
  uint32_t MusicFrames() const;
};

// The fewest frames music may loop over: the music player goes back to the
// start of the samples each time it runs out of them while it fills a
// buffer, so a loop of a few samples costs a seek and a read per few samples
// played (a quarter of a core for one sample). From this many frames on, a
// loop costs no more than a long piece.
inline constexpr uint32_t kFewestMusicFrames = 256;
// The rates the converter is given. Measured against it at the device's
// 44100 Hz: the worst shape (8-bit, 6 channels) overran it at 345 Hz and
// below and at 5644800 Hz; the music player's converter crashed at 100 Hz
// and below and at 5644800 Hz.
inline constexpr uint32_t kLowestSoundRate = 1000;
inline constexpr uint32_t kHighestSoundRate = 384000;

// Reads "RIFF" size "WAVE" (or "FORM" size "AIFF") and the chunks after it,
// each chunk of odd size followed by its pad byte when PadByteFollows finds
// one (a file written without it reads too), up to the "data" ("SSND")
// chunk, from the file's current position; the format is the first "fmt "
// ("COMM") chunk's. A fault when the file is neither, ends first, has no
// format before its data, has more chunks before its data than any real
// file, or has a chunk that claims more bytes than are left or than the
// sound bound. `gaps`, when given, gets the headers of the empty chunks and
// the pad bytes before the data.
SoundFault ReadWavFormat(SDL_RWops* file, WavFormat& format, WavGaps* gaps = nullptr);
// kNone for a WAV (not AIFF) of a playable format whose samples, as read and
// converted to the device's output, stay within the sound bound; then the
// position is back where it was, and `gaps` says what the effect loader
// must not see of the file.
SoundFault CheckEffectHeader(SDL_RWops* file, WavGaps& gaps);
// Whether CheckEffectHeader passes the file.
bool WavHeaderPlayable(SDL_RWops* file);
// kNone for a WAV or AIFF of a playable format whose chunks before the data
// the library's music player reads as the check does, with frames enough
// that looping them is cheap (it streams them, so their size is not bounded
// above); then the position is back where it was. `format` holds what was
// read, for the message of a fault.
SoundFault CheckMusicHeader(SDL_RWops* file, WavFormat& format);
// What a fault means, in a few words for the error log.
const char* SoundFaultText(SoundFault fault);
