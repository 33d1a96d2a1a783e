#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/desktop/commands/SoundCommands.h"
#include "platform/desktop/devices/SoundDevice.h"
#include "platform/desktop/devices/WavHeaderCheck.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/SoundFileLimits.h"
#include "tests/ScopedSetting.h"
#include "tests/platform/desktop/devices/SoundFileBytes.h"
#include "tests/platform/desktop/devices/WavFile.h"

namespace {

// Output bytes mixed since the count was last reset, added by the mixer's
// thread after each mix.
std::atomic<long> gMixedBytes{0};
void CountMixedBytes(void*, Uint8*, int length) { gMixedBytes += length; }

std::string ReadErrorLog() {
  std::ifstream file(ErrorLogPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// One audio device for the whole program, as the runtime has; each test
// starts from a fresh device with empty slots.
class SoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    audioDriver.emplace(SetEnvForScope("SDL_AUDIODRIVER", "dummy"));
    // CTest runs the tests as parallel processes: each gets its own log and
    // files.
    std::string pattern = TemporaryDirectory() + "/sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temporaryDirectory.emplace(SetEnvForScope("TMPDIR", pattern.c_str()));
    const std::string dir = TemporaryDirectory();
    shortClip = dir + "/short.wav";
    longClip = dir + "/long.wav";
    ASSERT_TRUE(WriteWavFile(shortClip, 2205));   // 50 ms
    ASSERT_TRUE(WriteWavFile(longClip, 441000));  // 10 s
  }

  static void TearDownTestSuite() {
    std::filesystem::remove_all(TemporaryDirectory());
    temporaryDirectory.reset();
    audioDriver.reset();
  }
  static inline std::optional<ScopedSetting> audioDriver, temporaryDirectory;

  void SetUp() override {
    DeleteErrorLog();
    CreateSoundDevice();
    ASSERT_TRUE(gSoundDevice->IsOpen()) << SDL_GetError();
  }
  void TearDown() override {
    StopAndFreeMusic();
    ReleaseSoundDevice();
  }

  static Mix_Chunk* ChunkOf(int slot) { return gSoundSlotTable->Slot(slot)->Chunk(); }

  static inline std::string shortClip, longClip;
};

TEST_F(SoundTest, DeviceHasSixteenChannelsAndEmptySlots) {
  EXPECT_EQ(Mix_AllocateChannels(-1), 16);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  EXPECT_EQ(frequency, 44100);
  EXPECT_EQ(format, AUDIO_S16SYS);
  EXPECT_EQ(channels, 2);
  for (int slot = 0; slot < 128; ++slot) EXPECT_EQ(ChunkOf(slot), nullptr);
  EXPECT_EQ(gSoundSlotTable->Slot(128), nullptr);
  EXPECT_EQ(gSoundSlotTable->Slot(-1), nullptr);
}

TEST_F(SoundTest, LoadSoundFileResolvesAndClampsTheSlot) {
  LoadSoundFile(StringValue(longClip.c_str()), 5, 0);
  EXPECT_NE(ChunkOf(5), nullptr);
  LoadSoundFile(StringValue(shortClip.c_str()), 200, 0);
  ASSERT_NE(ChunkOf(127), nullptr) << "slots above the last use the last";
  EXPECT_EQ(ChunkOf(127)->alen, 2205u * 4);
  // A name that does not resolve changes nothing.
  LoadSoundFile(StringValue("no-such-sound.wav"), 5, 0);
  EXPECT_NE(ChunkOf(5), nullptr);
  // A negative slot loads nothing and is reported as a value out of range.
  const struct {
    double slot;
    const char* line;
  } negative[] = {{-1, "# sound slot out of range: -1\r\n"},
                  {-3.7, "# sound slot out of range: -3\r\n"},
                  {-1e300, "# sound slot out of range: -2147483648\r\n"}};
  for (const auto& c : negative) {
    DeleteErrorLog();
    ClearRuntimeError();
    LoadSoundFile(StringValue(shortClip.c_str()), c.slot, 0);
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorOutOfRange) << c.slot;
    EXPECT_EQ(ReadErrorLog(), c.line);
  }
  ClearRuntimeError();
  EXPECT_EQ(ChunkOf(0), nullptr);
  LoadSoundFile(StringValue(shortClip.c_str()), std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_NE(ChunkOf(0), nullptr) << "NaN is slot 0";
}

TEST_F(SoundTest, AFileThatIsNoWavLeavesTheSlotEmpty) {
  const std::string bad = TemporaryDirectory() + "/bad.wav";
  std::ofstream(bad) << "RIFF but not really";
  gSoundSlotTable->Slot(3)->Load(longClip.c_str());
  LoadSoundFile(StringValue(bad.c_str()), 3, 0);
  EXPECT_EQ(ChunkOf(3), nullptr);
  EXPECT_EQ(PlaySoundSlot(3, 0, 1), -1);
}

// Headers the mixer library's converter overran the stack on, or decodes
// unchecked, are failed loads; the shapes it converts still load.
TEST_F(SoundTest, HostileWavHeadersLeaveTheSlotEmpty) {
  const struct {
    WavShape shape;
    bool loads;
  } cases[] = {
      {{1, 2, 0, 16}, false},          {{1, 2, 1, 16}, false},         {{1, 2, 10, 16}, false},
      {{1, 1, 200, 8}, false},         {{1, 6, 345, 8}, false},        {{1, 2, 100000000, 16}, false},
      {{1, 2, 0xFFFFFFFF, 16}, false}, {{1, 0, 22050, 16}, false},     {{1, 3, 22050, 16}, false},
      {{1, 64, 44100, 16}, false},     {{1, 1024, 192000, 16}, false}, {{1, 2, 22050, 24}, false},
      {{1, 2, 22050, 0}, false},       {{2, 2, 22050, 4}, false},      {{0x11, 1, 22050, 4}, false},
      {{3, 2, 22050, 32}, false},      {{1, 1, 1000, 8}, true},        {{1, 6, 1000, 8}, true},
      {{1, 2, 22050, 16}, true},       {{1, 4, 44100, 16}, true},      {{1, 1, 384000, 8}, true},
  };
  const std::string path = TemporaryDirectory() + "/shape.wav";
  for (const auto& c : cases) {
    const WavShape& s = c.shape;
    ASSERT_TRUE(WriteWavShapeFile(path, s));
    gSoundSlotTable->Slot(4)->Load(longClip.c_str());
    LoadSoundFile(StringValue(path.c_str()), 4, 0);
    EXPECT_EQ(ChunkOf(4) != nullptr, c.loads) << s.tag << " " << s.channels << " " << s.rate << " " << s.bits;
  }
}

// The mixer library's loader allocates each chunk at the size it claims
// before reading it, so a claim beyond the file's end must be refused before
// the file reaches it (the load would fail too, after the allocation).
TEST_F(SoundTest, ChunksClaimingMoreThanTheFileHoldsLeaveTheSlotEmpty) {
  const struct {
    uint32_t dataClaim;
    uint32_t listClaim;
    bool loads;
  } cases[] = {
      {0, 0, true},          {4000, 4, true},     {4001, 0, false},
      {0x9D000000, 0, false}, {0, 0x7FFFFFFF, false}, {0xFFFFFFFF, 4, false},
  };
  const std::string path = TemporaryDirectory() + "/claims.wav";
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteWavShapeFile(path, {1, 2, 22050, 16}, c.dataClaim, c.listClaim));
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WavHeaderPlayable(file), c.loads) << c.dataClaim << " " << c.listClaim;
    SDL_RWclose(file);
    gSoundSlotTable->Slot(4)->Load(longClip.c_str());
    LoadSoundFile(StringValue(path.c_str()), 4, 0);
    EXPECT_EQ(ChunkOf(4) != nullptr, c.loads) << c.dataClaim << " " << c.listClaim;
  }
}

// A small file whose samples, converted to 16-bit stereo at 44100 Hz, would
// far outgrow it is refused; what loads stays within the bound.
TEST_F(SoundTest, ConvertedSizeStaysWithinTheBound) {
  const struct {
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t dataBytes;
    bool loads;
  } cases[] = {
      {1, 1000, 8, 8000000, false},  // 8 MB that would become a gigabyte
      {1, 1000, 8, 400000, false},
      {1, 4000, 8, 1400000, true},   // 62 MB converted
      {2, 22050, 16, 4000000, true},
  };
  const std::string path = TemporaryDirectory() + "/big.wav";
  for (const auto& c : cases) {
    ASSERT_TRUE(sound_bytes::WriteBytes(path, sound_bytes::PlainWave(c.channels, c.rate, c.bits, c.dataBytes)));
    gSoundSlotTable->Slot(4)->Load(longClip.c_str());
    LoadSoundFile(StringValue(path.c_str()), 4, 0);
    EXPECT_EQ(ChunkOf(4) != nullptr, c.loads) << c.rate << " Hz, " << c.dataBytes << " bytes";
    if (ChunkOf(4) != nullptr) {
      EXPECT_LE(ChunkOf(4)->alen, kMaxDecodedSoundBytes);
    }
  }
  std::filesystem::remove(path);
}

// The loader reads a WAV's samples whole, and each chunk before them,
// before it converts anything: what it reads is bounded too, whatever the
// samples would become. Music streams its samples, so only its chunks before
// them are bounded. The files are sparse, so the big ones cost nothing to
// make, and a refused one is refused before its bytes are read.
TEST_F(SoundTest, SamplesAsReadStayWithinTheBound) {
  using namespace sound_bytes;
  const uint32_t kFrame6x16 = 12;  // a 16-bit frame of 6 channels
  const uint32_t largestData = kMaxDecodedSoundBytes / kFrame6x16 * kFrame6x16;
  const std::string fmt6x16 = Chunk("fmt ", Fmt(1, 6, 384000, 16));
  const std::string data = Chunk("data", Samples(4000));
  // A data chunk of `bytes`, all zero but its header.
  const auto bigData = [&](const std::string& before, uint32_t bytes) {
    return std::make_pair(Wave(before + fmt6x16) + "data" + Le(bytes, 4), bytes);
  };
  // A "LIST" chunk of `bytes` before the format and small data.
  const auto bigList = [&](uint32_t bytes) {
    return std::make_pair(Wave("LIST" + Le(bytes, 4)), bytes);
  };
  const struct {
    const char* name;
    std::pair<std::string, uint32_t> headAndHole;
    std::string tail;
    bool passes;
    SoundFault music;
  } cases[] = {
      // Converted to 44100 Hz stereo, 584 MB of 6 channels at 384000 Hz
      // become 67 MB, and 64 MiB and a frame become 7 MiB.
      {"584 MB of samples", bigData("", 584000000), "", false, SoundFault::kNone},
      {"64 MiB and a frame of samples", bigData("", largestData + kFrame6x16), "", false, SoundFault::kNone},
      {"64 MiB of samples", bigData("", largestData), "", true, SoundFault::kNone},
      {"a chunk of 64 MiB and 2 bytes before the format", bigList(kMaxDecodedSoundBytes + 2), fmt6x16 + data, false,
       SoundFault::kChunkTooLarge},
      {"a chunk of 64 MiB before the format", bigList(kMaxDecodedSoundBytes), fmt6x16 + data, true,
       SoundFault::kNone},
  };
  const std::string path = TemporaryDirectory() + "/sparse.wav";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteWithHole(path, c.headAndHole.first, c.headAndHole.second, c.tail));
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WavHeaderPlayable(file), c.passes);
    WavFormat format;
    EXPECT_EQ(CheckMusicHeader(file, format), c.music);
    SDL_RWclose(file);
    // Loading what passes reads 64 MiB: the check's answer is enough.
    if (c.passes) continue;
    gSoundSlotTable->Slot(4)->Load(longClip.c_str());
    LoadSoundFile(StringValue(path.c_str()), 4, 0);
    EXPECT_EQ(ChunkOf(4), nullptr);
  }
  std::filesystem::remove(path);
}

// Reads and seeks of the header check over a file in memory.
struct CountedFile {
  std::string bytes;
  long calls = 0;
  SDL_RWops* Open() {
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    inner = *file;
    SDL_FreeRW(file);
    SDL_RWops* counted = SDL_AllocRW();
    counted->hidden.unknown.data1 = this;
    counted->seek = [](SDL_RWops* f, int offset, int whence) {
      auto* self = static_cast<CountedFile*>(f->hidden.unknown.data1);
      ++self->calls;
      return self->inner.seek(&self->inner, offset, whence);
    };
    counted->read = [](SDL_RWops* f, void* buffer, int size, int count) {
      auto* self = static_cast<CountedFile*>(f->hidden.unknown.data1);
      ++self->calls;
      return self->inner.read(&self->inner, buffer, size, count);
    };
    counted->close = [](SDL_RWops* f) {
      SDL_FreeRW(f);
      return 0;
    };
    return counted;
  }
  SDL_RWops inner;
};

// Each chunk before the data costs the check a few calls, however small the
// chunk: past a bound no real WAV nears, the file is refused.
TEST_F(SoundTest, ChunksBeforeTheDataAreBounded) {
  using namespace sound_bytes;
  const struct {
    uint32_t emptyChunks;
    bool passes;
  } cases[] = {{0, true}, {kMaxWavChunksBeforeData - 1, true}, {kMaxWavChunksBeforeData, false}, {1000000, false}};
  for (const auto& c : cases) {
    CountedFile counted;
    std::string chunks = Chunk("fmt ", Fmt(1, 2, 22050, 16));
    for (uint32_t i = 0; i < c.emptyChunks; ++i) chunks += Chunk("junk", "");
    counted.bytes = Wave(chunks + Chunk("data", Samples(4000)));
    SDL_RWops* file = counted.Open();
    EXPECT_EQ(WavHeaderPlayable(file), c.passes) << c.emptyChunks;
    WavFormat format;
    EXPECT_EQ(CheckMusicHeader(file, format) == SoundFault::kNone, c.passes) << c.emptyChunks;
    SDL_RWclose(file);
    EXPECT_LE(counted.calls, 2 * 4 * (long{kMaxWavChunksBeforeData} + 8)) << c.emptyChunks;
  }
}

// An empty chunk before the samples is skipped like any other, and so is a
// chunk of odd size with the pad byte that follows it, or without it as
// some writers leave it; the samples load whole and unchanged, and play.
TEST_F(SoundTest, EmptyAndPaddedChunksBeforeTheSamplesAreSkipped) {
  using namespace sound_bytes;
  const std::string fmt = Chunk("fmt ", Fmt(1, 2, 44100, 16));
  const std::string data = Chunk("data", Samples(4000));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"after the format", Wave(fmt + Chunk("junk", "") + data)},
      {"an empty LIST before the format", Wave(Chunk("LIST", "") + fmt + data)},
      {"several on both sides of the format",
       Wave(Chunk("fact", "") + Chunk("LIST", "") + fmt + Chunk("junk", "") + Chunk("LIST", "INFO") +
            Chunk("cue ", "") + data)},
      {"an odd chunk after the format", Wave(fmt + Chunk("junk", "abc") + data)},
      {"an odd LIST before the format", Wave(Chunk("LIST", "INFOa") + fmt + data)},
      {"a format chunk of odd size", Wave(Chunk("fmt ", Fmt(1, 2, 44100, 16, 17)) + data)},
      {"odd and empty chunks side by side",
       Wave(Chunk("LIST", "x") + Chunk("fact", "") + fmt + Chunk("junk", "abc") + Chunk("cue ", "") +
            Chunk("junk", "abcde") + data)},
      {"an odd LIST without its pad byte after the format", Wave(fmt + UnpaddedChunk("LIST", "INFOa") + data)},
      {"an odd LIST without its pad byte before the format", Wave(UnpaddedChunk("LIST", "INFOa") + fmt + data)},
      {"a format chunk of odd size without its pad byte",
       Wave(UnpaddedChunk("fmt ", Fmt(1, 2, 44100, 16, 17)) + data)},
      {"a pad byte that is not zero", Wave(fmt + UnpaddedChunk("junk", "abc") + "\xFF" + data)},
  };
  const std::string path = TemporaryDirectory() + "/empty-chunks.wav";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    LoadSoundFile(StringValue(path.c_str()), 6, 0);
    ASSERT_NE(ChunkOf(6), nullptr) << SDL_GetError();
    ASSERT_EQ(ChunkOf(6)->alen, 4000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ChunkOf(6)->abuf), 4000), Samples(4000));
    const Number played = PlaySoundSlot(6, 0, 1);
    EXPECT_EQ(played, 6 * 256);
    EXPECT_EQ(SoundPlaying(played), 1);
    StopAllSounds();
  }
  EXPECT_EQ(ReadErrorLog(), "");
}

// Every effect that fails to load leaves a line naming its file and why,
// whether the header check refused it or the mixer library did, then the
// failed load every medium reports, and the game reads error 3.
TEST_F(SoundTest, AFailedEffectLoadIsLogged) {
  using namespace sound_bytes;
  const std::string fmt = Chunk("fmt ", Fmt(1, 2, 44100, 16));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a WAV", "RIFF but not really"},
      {"compressed", Wave(Chunk("fmt ", Fmt(2, 2, 22050, 4)) + Chunk("data", Samples(4000)))},
      {"an AIFF", PlainAiff(2, 22050, 16)},
      {"no samples", Wave(fmt + Chunk("data", ""))},
      {"a chunk the library takes for the format", Wave(Chunk("junk", "abcd") + fmt + Chunk("data", Samples(40)))},
  };
  const std::string path = TemporaryDirectory() + "/refused-effect.wav";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    DeleteErrorLog();
    ClearRuntimeError();
    LoadSoundFile(StringValue(path.c_str()), 6, 0);
    EXPECT_EQ(ChunkOf(6), nullptr);
    const std::string log = ReadErrorLog();
    EXPECT_EQ(log.rfind("LOADSOUND: " + path + " not loaded: ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\n# load failed: " + path + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
  }
  ClearRuntimeError();
}

TEST_F(SoundTest, PlayIdentifiersNameSlotAndChannel) {
  for (int slot : {0, 2, 127}) gSoundSlotTable->Slot(slot)->Load(longClip.c_str());
  EXPECT_EQ(PlaySoundSlot(0, 0, 1), 0);
  EXPECT_EQ(PlaySoundSlot(0, 0, 1), 1);
  EXPECT_EQ(PlaySoundSlot(0, 0, 1), 2);
  EXPECT_EQ(PlaySoundSlot(2, 0, 1), 2 * 256 + 3);
  EXPECT_EQ(PlaySoundSlot(300, -1, 1), 127 * 256 + 4);
  EXPECT_EQ(PlaySoundSlot(127.9, 1, 1), 127 * 256 + 5);
  for (int channel = 6; channel < 16; ++channel) EXPECT_EQ(PlaySoundSlot(2, 0, 1), 2 * 256 + channel);
  EXPECT_EQ(PlaySoundSlot(2, 0, 1), -1) << "all 16 channels busy";
}

TEST_F(SoundTest, EmptyAndInvalidSlotsPlayNothing) {
  for (double slot : {0.0, 50.0, 127.0, 1000.0, -1.0, -1e300, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(PlaySoundSlot(slot, 0, 1), -1) << slot;
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, VolumeMapsToMixerVolume) {
  gSoundSlotTable->Slot(1)->Load(longClip.c_str());
  struct Case {
    double volume;
    int mixerVolume;
  };
  const Case cases[] = {{1, 128}, {0.5, 64}, {1.5, 128}, {-1, 0}, {0, 0}, {0.333, 42}, {0.999, 126},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    ASSERT_GE(PlaySoundSlot(1, 0, c.volume), 0);
    EXPECT_EQ(Mix_VolumeChunk(ChunkOf(1), -1), c.mixerVolume) << c.volume;
    StopAllSounds();
  }
}

TEST_F(SoundTest, SoundPlayingFollowsTheChannel) {
  gSoundSlotTable->Slot(0)->Load(shortClip.c_str());
  gSoundSlotTable->Slot(1)->Load(longClip.c_str());
  const Number clip = PlaySoundSlot(0, 0, 1);
  ASSERT_EQ(clip, 0);
  EXPECT_EQ(SoundPlaying(clip), 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (SoundPlaying(clip) == 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(SoundPlaying(clip), 0) << "the 50 ms clip ended";

  // The identifier names the channel, whatever sound has taken it since.
  EXPECT_EQ(PlaySoundSlot(1, 0, 1), 256);
  EXPECT_EQ(SoundPlaying(clip), 1);
  EXPECT_EQ(SoundPlaying(512), 1);
  EXPECT_EQ(SoundPlaying(1), 0);
  for (double identifier : {-1.0, -256.0, -1e300, 255.0, 15.0})
    EXPECT_EQ(SoundPlaying(identifier), 0) << identifier;
  StopAllSounds();
  EXPECT_EQ(SoundPlaying(256), 0);
}

TEST_F(SoundTest, ReleaseFreesEverything) {
  gSoundSlotTable->Slot(0)->Load(longClip.c_str());
  ASSERT_GE(PlaySoundSlot(0, 0, 1), 0);
  ReleaseSoundDevice();
  EXPECT_EQ(gSoundDevice, nullptr);
  EXPECT_EQ(gSoundSlotTable, nullptr);
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "audio closed";
  ReleaseSoundDevice();  // nothing left to release
}

TEST_F(SoundTest, MusicLoopsAndAFailedLoadIsLogged) {
  PlayMusicCommand(StringValue(longClip.c_str()));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  EXPECT_EQ(ReadErrorLog(), "");

  // A second piece replaces the first at once, even when it fails to load;
  // the game reads the failure as error 3.
  ClearRuntimeError();
  PlayMusicCommand(StringValue("no-such-music.ogg"));
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  const std::string error = SDL_GetError();
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadErrorLog(), "PLAYMUSIC:\r\n" + error + "\r\n");
  EXPECT_EQ(gRuntimeErrorState.errorCode, kErrorLoadFailed);
  ClearRuntimeError();

  PlayMusicCommand(StringValue(shortClip.c_str()));
  // Once the mixer has made four times the 50 ms piece's length of output,
  // the piece has ended more than once, however slowly the mixer ran.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  const long fourPieces = 4L * frequency / 20 * channels * ((format & 0xFF) / 8);
  gMixedBytes = 0;
  Mix_SetPostMix(CountMixedBytes, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (gMixedBytes < fourPieces && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Mix_SetPostMix(nullptr, nullptr);
  ASSERT_GE(gMixedBytes, fourPieces) << "the mixer stopped";
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "music loops for ever";
  StopAndFreeMusic();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, MoviesAreNotPlayed) {
  EXPECT_EQ(PlayMovieCommand(StringValue(longClip.c_str())), 0);
  EXPECT_EQ(LoopMovieCommand(StringValue("intro.avi")), 0);
  EXPECT_EQ(ReadErrorLog(),
            "PLAYMOVIE + LOOPMOVIE only on Win32\r\nPLAYMOVIE + LOOPMOVIE only on Win32\r\n");
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
