// pondle-ce's jump sound on the emulated handheld, headless on the virtual
// clock: every wave header the program's mixer writes is played as frames
// pass, and what was played is read back from audio dumps. The croak is
// worked out from the WAV file itself and looked for in that stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "HandheldRun.h"
#include "PondleMedia.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kOutputRate = 22050;
constexpr int32_t kFullVolume = 64;  // master 64 x the sample's 64, >> 6
// The frame after which the first audio dump is taken: the pen tap comes
// after it, so nothing has been played yet.
constexpr int kFlipBeforeTap = 6;
// Enough frames after the tap for the mixer thread to fill and the device to
// play a good deal more than the croak's 0.34 s.
constexpr int kLastFlip = 150;

uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// The croak as the mixer sends it out at 22050 Hz in stereo. The 16-bit
// samples become 8-bit unsigned ones (their signed high byte + 128); each
// output sample takes the input sample at its 8.8 fixed-point position,
// stepped by (rate << 16) / (22050 << 8); the sample's distance from 128
// times the volume, shifted right by 7 and clamped to a signed byte, goes
// out + 128 on the left and right alike.
Bytes CroakAsMixed(const std::string& wav) {
  Bytes none;
  if (wav.size() < 44 || wav.compare(12, 4, "fmt ") != 0) return none;
  const uint32_t channels = LittleEndian(wav, 22, 2), rate = LittleEndian(wav, 24, 4);
  const uint32_t bits = LittleEndian(wav, 34, 2);
  if (channels != 1 || bits != 16) return none;  // what the media tool writes
  size_t chunk = 12;
  while (chunk + 8 <= wav.size() && wav.compare(chunk, 4, "data") != 0) chunk += 8 + LittleEndian(wav, chunk + 4, 4);
  if (chunk + 8 > wav.size()) return none;
  const size_t length = std::min<size_t>(LittleEndian(wav, chunk + 4, 4), wav.size() - chunk - 8) / 2;
  Bytes samples;
  for (size_t i = 0; i < length; ++i) {
    const auto high = static_cast<int8_t>(wav[chunk + 8 + 2 * i + 1]);
    samples.push_back(static_cast<uint8_t>(high + 128));
  }

  const uint32_t step = (rate << 16) / (kOutputRate << 8);
  Bytes mixed;
  for (uint32_t position = 0; position < length << 8; position += step) {
    const int32_t sum = kFullVolume * (samples[position >> 8] - 128);
    const auto out = static_cast<uint8_t>(std::clamp(sum >> 7, -128, 127) + 128);
    mixed.insert(mixed.end(), {out, out});
  }
  return mixed;
}

bool Silent(Bytes::const_iterator from, Bytes::const_iterator to) {
  return std::all_of(from, to, [](uint8_t b) { return b == 128; });
}

TEST(PondleSoundOnHandheld, TheJumpsCroakIsPlayedAfterTheTapAndOnlyThen) {
  HandheldRun run;
  const std::string folder = InstallPondleMedia(run);
  const std::string before = run.Program().TempDir() + "/before-tap.bin";
  const std::string after = run.Program().TempDir() + "/after-jump.bin";
  // The device plays the mixer's headers as the frames go by; the tap, seen
  // during flip 7, leaves the title and jumps; the Back key ends the game.
  std::ostringstream profile;
  for (int flip = 1; flip <= kLastFlip; ++flip) profile << "flip " << flip << " audio-complete 5\n";
  profile << "flip " << kFlipBeforeTap << " audio-dump " << before << "\n"
          << "flip " << kFlipBeforeTap << " pen-down 120 200\nflip " << kFlipBeforeTap + 2 << " pen-up 120 200\n"
          << "flip " << kLastFlip << " audio-dump " << after << "\n"
          << "flip " << kLastFlip << " key-down 27\n";
  const ProgramResult result = run.Run(PONDLE_CE, profile.str(), 60, folder);
  ASSERT_TRUE(result.exited && result.status == 0) << result.err;

  const Bytes croak = CroakAsMixed(ReadFileBytes(folder + "/frog.wav"));
  ASSERT_GT(croak.size(), 10000u) << "the media tool's croak is a third of a second";
  const std::string beforeFile = ReadFileBytes(before), afterFile = ReadFileBytes(after);
  const Bytes beforeTap(beforeFile.begin(), beforeFile.end()), played(afterFile.begin(), afterFile.end());
  ASSERT_FALSE(beforeTap.empty()) << "the mixer's first headers were played before the tap";
  ASSERT_GE(played.size(), beforeTap.size());
  EXPECT_TRUE(std::equal(beforeTap.begin(), beforeTap.end(), played.begin())) << "one stream, dumped twice";

  const auto start = std::search(played.begin() + static_cast<std::ptrdiff_t>(beforeTap.size()), played.end(),
                                 croak.begin(), croak.end());
  ASSERT_NE(start, played.end()) << played.size() << " bytes played, " << beforeTap.size()
                                 << " of them before the tap; no croak among them";
  EXPECT_TRUE(Silent(played.begin(), start)) << "silence until the croak";
  EXPECT_TRUE(Silent(start + static_cast<std::ptrdiff_t>(croak.size()), played.end())) << "one croak, one jump";
}

}  // namespace
