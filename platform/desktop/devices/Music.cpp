#include <cerrno>
#include <cstdio>

#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/devices/WavHeaderCheck.h"
#include "runtime/files/OpenFileNoCase.h"
#include "runtime/files/SoundFileLimits.h"

namespace {

Mix_Music* gMusic = nullptr;

// A chunk id as the log shows it: bytes that are not printable become '?'.
struct ChunkName {
  explicit ChunkName(const char (&id)[4]) {
    for (int i = 0; i < 4; ++i) text[i] = id[i] >= ' ' && id[i] <= '~' ? id[i] : '?';
  }
  char text[5] = {};
};

// Sets the library's error text, which the music command logs, to why the
// file is refused. The library keeps at most 127 characters of it.
void SetMusicRefusal(SoundFault fault, const WavFormat& format) {
  char text[128];
  switch (fault) {
    case SoundFault::kCompressed:
      snprintf(text, sizeof text, "Music is played from uncompressed WAV or AIFF files only: this WAV is of format %u",
               unsigned{format.tag});
      break;
    case SoundFault::kUnplayableShape:
      if (format.aiff && format.rate == 0) {
        snprintf(text, sizeof text, "Music AIFF rate is not a whole number of samples a second");
      } else {
        snprintf(text, sizeof text,
                 "Music has %u-bit samples in %u channel(s) at %u Hz; 8 or 16 bits, 1, 2, 4 or 6 channels and %u to "
                 "%u Hz play",
                 unsigned{format.bits}, unsigned{format.channels}, format.rate, kLowestSoundRate, kHighestSoundRate);
      }
      break;
    case SoundFault::kTooShort:
      snprintf(text, sizeof text, "Music has too few sample frames to loop: %u, where %u or more are needed",
               format.MusicFrames(), kFewestMusicFrames);
      break;
    case SoundFault::kOddChunk:
      snprintf(text, sizeof text, "Music has a chunk of odd size (\"%s\") before its samples",
               ChunkName(format.misreadChunk).text);
      break;
    case SoundFault::kSecondFormat:
      snprintf(text, sizeof text, "Music has a second format chunk before its samples");
      break;
    case SoundFault::kChunkBeforeFormat:
      snprintf(text, sizeof text, "Music WAV has a chunk (\"%s\") before its format chunk other than LIST or fact",
               ChunkName(format.misreadChunk).text);
      break;
    case SoundFault::kNoFormat:
      snprintf(text, sizeof text, "Music has no format chunk before its samples");
      break;
    case SoundFault::kShortFormat:
      snprintf(text, sizeof text, "Music has a format chunk too short for its fields");
      break;
    case SoundFault::kEndsEarly:
      snprintf(text, sizeof text, "Music file ends before its samples");
      break;
    case SoundFault::kChunkBeyondEnd:
      snprintf(text, sizeof text, "Music has a chunk that claims more bytes than the file holds");
      break;
    case SoundFault::kChunkTooLarge:
      snprintf(text, sizeof text, "Music has a chunk of more than %u MiB before its samples",
               static_cast<unsigned>(kMaxDecodedSoundBytes >> 20));
      break;
    case SoundFault::kTooManyChunks:
      snprintf(text, sizeof text, "Music has more than %u chunks before its samples", kMaxWavChunksBeforeData);
      break;
    case SoundFault::kNotWavOrAiff:
    case SoundFault::kTooLarge:  // effects only
    case SoundFault::kNotAnEffect:
    case SoundFault::kNone:
      snprintf(text, sizeof text, "Music is played from uncompressed WAV or AIFF files only");
      break;
  }
  SDL_SetError("%s", text);
}

}  // namespace

void StopAndFreeMusic() {
  if (gMusic == nullptr) return;
  Mix_FreeMusic(gMusic);  // halts it first when it is playing
  gMusic = nullptr;
}

// Only WAV and AIFF files whose header passes the check reach the library,
// and through its WAV player whatever the name's extension: its other
// decoders (modules, MIDI, Ogg, MP3, FLAC) and its fallback to the module
// player for any unknown file cannot be checked beforehand.
bool LoopMusicFile(const char* path) {
  StopAndFreeMusic();
  // Opened here rather than by the library, which would wait for ever on
  // a pipe with no writer: only a plain file reaches it.
  FILE* plain = OpenRegularFile(path, "rb");
  if (plain == nullptr) {
    // The reason the music command logs, in the library's own form.
    if (errno == EISDIR)
      SDL_SetError("Couldn't open %s: music is read from plain files only", path);
    else
      SDL_SetError("Couldn't open %s", path);
    return false;
  }
  SDL_RWops* file = SDL_RWFromFP(plain, 1);
  if (file == nullptr) {
    fclose(plain);
    return false;
  }
  WavFormat format;
  if (const SoundFault fault = CheckMusicHeader(file, format); fault != SoundFault::kNone) {
    SDL_RWclose(file);
    SetMusicRefusal(fault, format);
    return false;
  }
  gMusic = Mix_LoadMUSType_RW(file, MUS_WAV, 1);  // closes the file when it fails
  if (gMusic == nullptr) return false;
  Mix_PlayMusic(gMusic, -1);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  return true;
}
