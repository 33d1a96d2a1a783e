// Hostile music files through the music command, each in a process of its
// own, so that a crash or a hang in the mixer library shows as that case's
// failure: every file either plays, and keeps playing while the mixer works
// through it, or is refused with the failed-load entries in the error log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "platform/desktop/commands/SoundCommands.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "runtime/core/ErrorLog.h"
#include "tests/HangGuard.h"
#include "tests/ScopedSetting.h"
#include "tests/platform/desktop/devices/SoundFileBytes.h"

namespace {

using namespace sound_bytes;

constexpr int kPlayed = 10;
constexpr int kRefused = 11;
constexpr int kRefusedSilently = 12;
constexpr int kStoppedPlaying = 13;

std::atomic<long> gMixedBytes{0};
void CountMixedBytes(void*, Uint8*, int length) { gMixedBytes += length; }

std::string ReadErrorLog() {
  std::ifstream log(ErrorLogPath(), std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

// Runs in the child: the answer is one of the codes above. Playing music is
// mixed for several of the device's buffers, since the library converts it
// only while it mixes.
int PlayMusicHere(const std::string& path) {
  HangGuard guard(std::chrono::seconds(60));
  guard.Step("opening the device");
  CreateSoundDevice();
  DeleteErrorLog();
  guard.Step("PlayMusicCommand");
  PlayMusicCommand(StringValue(path.c_str()));
  int answer = kPlayed;
  if (Mix_PlayingMusic() == 0) {
    answer = ReadErrorLog().rfind("PLAYMUSIC:\r\n", 0) == 0 ? kRefused : kRefusedSilently;
  } else {
    guard.Step("mixing the music");
    Mix_SetPostMix(CountMixedBytes, nullptr);
    while (gMixedBytes < 4L * SoundDevice::kBufferSamples * 4 && Mix_PlayingMusic() != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Mix_SetPostMix(nullptr, nullptr);
    if (Mix_PlayingMusic() == 0) answer = kStoppedPlaying;
  }
  guard.Step("freeing the music");
  StopAndFreeMusic();
  ReleaseSoundDevice();
  return answer;
}

class MusicFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    audioDriver.emplace(SetEnvForScope("SDL_AUDIODRIVER", "dummy"));
    // Another suite of the program may have left TMPDIR naming its own
    // folder, removed.
    std::filesystem::create_directories(TemporaryDirectory());
    std::string pattern = TemporaryDirectory() + "/music-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temporaryDirectory.emplace(SetEnvForScope("TMPDIR", pattern.c_str()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(TemporaryDirectory());
    temporaryDirectory.reset();
    audioDriver.reset();
  }
  static inline std::optional<ScopedSetting> audioDriver, temporaryDirectory;
};

// A refused file's reason, the log's line after "PLAYMUSIC:", holds `reason`.
struct MusicCase {
  const char* name;
  std::string bytes;
  const char* reason;  // null: the file plays
};

TEST_F(MusicFiles, EachPlaysOrIsRefusedWithoutCrashOrHang) {
  const std::string mono8 = Chunk("fmt ", Fmt(1, 1, 22050, 8));
  const std::string data = Chunk("data", Samples(4000));
  const std::string stereo16Comm = AiffChunk("COMM", Comm(2, 1000, 16, Extended(22050)));
  const char* const kNotWav = "Music is played from uncompressed WAV or AIFF files only";
  const MusicCase cases[] = {
      // Rates and channel counts that crashed the library's converter.
      {"rate 0", PlainWave(1, 0, 8), "8-bit samples in 1 channel(s) at 0 Hz; 8 or 16 bits, 1, 2, 4 or 6 channels and 1000 to 384000 Hz play"},
      {"rate 1", PlainWave(1, 1, 8), "at 1 Hz;"},
      {"rate 7", PlainWave(1, 7, 8), "at 7 Hz;"},
      {"rate 100", PlainWave(1, 100, 8), "at 100 Hz;"},
      {"rate 345", PlainWave(1, 345, 8), "at 345 Hz;"},
      {"rate 5644800", PlainWave(1, 5644800, 8), "at 5644800 Hz;"},
      {"rate 2147483647", PlainWave(2, 2147483647, 16), "16-bit samples in 2 channel(s) at 2147483647 Hz;"},
      {"0 channels", PlainWave(0, 22050, 16), "in 0 channel(s)"},
      {"256 channels", PlainWave(256, 22050, 16), "in 256 channel(s)"},
      // A double free in the loader, and a read beyond the file.
      {"data without fmt", Wave(data), "Music has no format chunk before its samples"},
      {"data before fmt", Wave(data + mono8), "no format chunk"},
      {"data claiming more than the file", Wave(mono8 + "data" + Le(0xFFFFFFF0u, 4) + Samples(4000)),
       "Music has a chunk that claims more bytes than the file holds"},
      {"no data", Wave(mono8 + Chunk("LIST", "INFO")), "Music file ends before its samples"},
      // Chunks of odd size, whose pad byte the player does not skip: hangs.
      {"fmt of 15 bytes", Wave(Chunk("fmt ", Fmt(1, 2, 22050, 16, 15)) + data), "odd size (\"fmt \")"},
      {"fmt of 17 bytes", Wave(Chunk("fmt ", Fmt(1, 2, 22050, 16, 17)) + data),
       "Music has a chunk of odd size (\"fmt \") before its samples"},
      {"fmt of 14 bytes", Wave(Chunk("fmt ", Fmt(1, 2, 22050, 16, 14)) + data),
       "Music has a format chunk too short for its fields"},
      {"odd chunk before the data", Wave(mono8 + Chunk("junk", "abc") + data), "odd size (\"junk\")"},
      {"odd chunk of an unprintable id", Wave(mono8 + Chunk("j\x01\xFFk", "abc") + data), "odd size (\"j??k\")"},
      // A chunk it does not know before the format: a double free. Of two
      // formats it takes the last.
      {"unknown chunk before fmt", Wave(Chunk("junk", "INFO") + mono8 + data),
       "Music WAV has a chunk (\"junk\") before its format chunk other than LIST or fact"},
      {"second fmt", Wave(mono8 + Chunk("fmt ", Fmt(1, 0, 0, 16)) + data),
       "Music has a second format chunk before its samples"},
      {"AIFF second COMM", Aiff(AiffChunk("COMM", Comm(1, 4000, 8, Extended(22050))) +
                                AiffChunk("COMM", Comm(0, 4000, 8, Extended(22050))) +
                                AiffChunk("SSND", Be(0, 8) + Samples(4000))), "second format chunk"},
      // Formats it does not decode, and broken files.
      {"24 bits", PlainWave(2, 22050, 24), "24-bit samples"},
      {"compressed", Wave(Chunk("fmt ", Fmt(2, 1, 22050, 4)) + data),
       "Music is played from uncompressed WAV or AIFF files only: this WAV is of format 2"},
      {"cut in the fmt", PlainWave(2, 22050, 16).substr(0, 30), "claims more bytes than the file holds"},
      {"empty", "", kNotWav},
      {"RIFF without WAVE", "RIFF" + Le(4, 4) + "AVI ", kNotWav},
      {"too many chunks", Wave(mono8 + [] {
                             std::string many;
                             for (int i = 0; i < 2000; ++i) many += Chunk("junk", "");
                             return many;
                           }() + data),
       "Music has more than 1024 chunks before its samples"},
      // AIFF: the same checks in its own byte order.
      {"AIFF rate 100", PlainAiff(1, 100, 8), "at 100 Hz;"},
      {"AIFF rate 5644800", PlainAiff(1, 5644800, 8), "at 5644800 Hz;"},
      {"AIFF 0 channels", Aiff(AiffChunk("COMM", Comm(0, 1000, 16, Extended(22050))) +
                               AiffChunk("SSND", Be(0, 8) + Samples(4000))), "in 0 channel(s)"},
      {"AIFF rate not a whole number", Aiff(AiffChunk("COMM", Comm(1, 4000, 8, Be(16383 + 14, 2) + std::string(8, '\xFF'))) +
                                            AiffChunk("SSND", Be(0, 8) + Samples(4000))),
       "Music AIFF rate is not a whole number of samples a second"},
      {"AIFF without COMM", Aiff(AiffChunk("SSND", Be(0, 8) + Samples(4000))), "no format chunk"},
      {"AIFC", PlainAiff(1, 22050, 8).replace(8, 4, "AIFC"), kNotWav},
      // The player loops over the frames the format chunk declares, whatever
      // the sample chunk holds: both must reach the fewest a loop may have.
      {"AIFF declaring 1 frame", Aiff(AiffChunk("COMM", Comm(2, 1, 16, Extended(22050))) +
                                      AiffChunk("SSND", Be(0, 8) + Samples(4000))),
       "Music has too few sample frames to loop: 1, where 256 or more are needed"},
      {"AIFF declaring 255 frames", Aiff(AiffChunk("COMM", Comm(2, 255, 16, Extended(22050))) +
                                         AiffChunk("SSND", Be(0, 8) + Samples(4000))), "to loop: 255,"},
      {"AIFF declaring more frames than it holds", Aiff(AiffChunk("COMM", Comm(2, 100000, 16, Extended(22050))) +
                                                        AiffChunk("SSND", Be(0, 8) + Samples(1020))),
       "to loop: 255,"},
      {"AIFF samples after an offset", Aiff(AiffChunk("COMM", Comm(1, 4000, 8, Extended(22050))) +
                                            AiffChunk("SSND", Be(3800, 4) + Be(0, 4) + Samples(4000))),
       "to loop: 200,"},
      {"AIFF sample chunk without its header", Aiff(stereo16Comm + AiffChunk("SSND", "abcd")), "to loop: 0,"},
      // Other formats the library would hand to decoders no header check
      // reaches: refused by their first bytes.
      {"Ogg", "OggS" + std::string(400, '\x01'), kNotWav},
      {"MIDI", "MThd" + Be(6, 4) + Be(1, 2) + Be(0xFFFF, 2) + Be(96, 2) + "MTrk" + Be(0xFFFFFF00u, 4), kNotWav},
      {"MP3", "ID3\x03" + std::string(300, '\x7F'), kNotWav},
      {"MP3 frames", std::string("\xFF\xFB\x90\x00", 4) + std::string(400, '\x55'), kNotWav},
      {"FLAC", "fLaC" + std::string(300, '\x80'), kNotWav},
      {"VOC", "Creative Voice File\x1A" + std::string(100, '\x01'), kNotWav},
      {"module", std::string(1080, '\x01') + "M.K." + std::string(500, '\x02'), kNotWav},
      // What plays.
      {"255 frames, looped a few samples at a time", PlainWave(2, 22050, 16, 1020),
       "Music has too few sample frames to loop: 255, where 256 or more are needed"},
      {"16-bit stereo", PlainWave(2, 22050, 16), nullptr},
      {"256 frames", PlainWave(2, 22050, 16, 1024), nullptr},
      {"8-bit mono at 1000 Hz", PlainWave(1, 1000, 8), nullptr},
      {"8-bit 6 channels at 384000 Hz", PlainWave(6, 384000, 8, 6000), nullptr},
      {"fmt of 18 bytes and a list", Wave(Chunk("fmt ", Fmt(1, 2, 44100, 16, 18)) + Chunk("LIST", "INFO") + data), nullptr},
      // Without its pad byte an odd chunk is read as the player reads it.
      {"odd chunk without its pad byte", Wave(mono8 + UnpaddedChunk("junk", "abc") + data), nullptr},
      {"list and fact before fmt", Wave(Chunk("LIST", "INFO") + Chunk("fact", "abcd") + mono8 + data), nullptr},
      {"a chunk after the data", Wave(mono8 + data + Chunk("fmt ", Fmt(1, 0, 0, 16))), nullptr},
      {"AIFF 16-bit stereo", PlainAiff(2, 22050, 16), nullptr},
      {"AIFF odd chunk without its pad byte", Aiff(stereo16Comm + "ANNO" + Be(3, 4) + "abc" +
                                                   AiffChunk("SSND", Be(0, 8) + Samples(4000))), nullptr},
      {"AIFF odd chunk with its pad byte", Aiff(stereo16Comm + AiffChunk("ANNO", "abc") +
                                                AiffChunk("SSND", Be(0, 8) + Samples(4000))), "odd size (\"ANNO\")"},
      {"AIFF 8-bit mono at 1000 Hz", PlainAiff(1, 1000, 8), nullptr},
      {"AIFF declaring 256 of its 1000 frames", Aiff(AiffChunk("COMM", Comm(2, 256, 16, Extended(22050))) +
                                                 AiffChunk("SSND", Be(0, 8) + Samples(4000))), nullptr},
  };
  const std::string path = TemporaryDirectory() + "/music.wav";
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    EXPECT_EXIT(std::exit(PlayMusicHere(path)), ::testing::ExitedWithCode(c.reason ? kRefused : kPlayed), "");
    if (c.reason == nullptr) continue;
    const std::string log = ReadErrorLog();
    EXPECT_NE(log.find(c.reason, sizeof "PLAYMUSIC:\r\n" - 1), std::string::npos) << log;
    EXPECT_EQ(log.find("\r\n", sizeof "PLAYMUSIC:\r\n" - 1), log.size() - 2) << "one line of reason: " << log;
  }
}

// The check decides by the bytes, not by the name: a checked WAV plays
// under any extension, and a file that is no WAV is refused under a WAV's.
TEST_F(MusicFiles, TheNameDoesNotChooseTheDecoder) {
  const std::string wavAsOgg = TemporaryDirectory() + "/piece.ogg";
  const std::string moduleAsWav = TemporaryDirectory() + "/piece.wav";
  ASSERT_TRUE(WriteBytes(wavAsOgg, PlainWave(2, 22050, 16)));
  std::string module(1084, '\x01');
  module.replace(1080, 4, "M.K.");
  ASSERT_TRUE(WriteBytes(moduleAsWav, module));
  EXPECT_EXIT(std::exit(PlayMusicHere(wavAsOgg)), ::testing::ExitedWithCode(kPlayed), "");
  EXPECT_EXIT(std::exit(PlayMusicHere(moduleAsWav)), ::testing::ExitedWithCode(kRefused), "");
  // Nothing that is not a plain file reaches the library, which would wait
  // for ever on a pipe with no writer.
  const std::string pipe = TemporaryDirectory() + "/pipe.wav";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* reason;
  } notFiles[] = {
      {TemporaryDirectory() + "/missing.wav", "Couldn't open"},
      {pipe, "music is read from plain files only"},
      {TemporaryDirectory(), "music is read from plain files only"},
  };
  for (const auto& c : notFiles) {
    SCOPED_TRACE(c.path);
    EXPECT_EXIT(std::exit(PlayMusicHere(c.path)), ::testing::ExitedWithCode(kRefused), "");
    EXPECT_NE(ReadErrorLog().find(c.reason), std::string::npos) << ReadErrorLog();
  }
}

}  // namespace
