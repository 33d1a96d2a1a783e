#include "platform/handheld/sound/SampleSound.h"
#include "runtime/files/SoundFileLimits.h"
#include "tests/platform/handheld/sound/SoundFixture.h"

namespace {

Bytes Ramp(size_t count, int stride = 1) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * stride);
  return bytes;
}

Bytes Samples16(std::initializer_list<int16_t> values) {
  Bytes bytes;
  for (int16_t v : values) SoundTest::Put16(bytes, static_cast<uint16_t>(v));
  return bytes;
}

Bytes Header() { return {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }

struct WaveCase {
  const char* name;
  Bytes file;
  bool read;
  uint32_t rate;
  uint32_t length;
  Bytes firstSamples;  // expected leading output bytes
};

std::vector<WaveCase> WaveCases() {
  using T = SoundTest;
  std::vector<WaveCase> cases;
  cases.push_back({"8-bit mono: bytes as they are", T::Wave(1, 22050, 8, Ramp(1000)), true, 22050, 1000,
                   {0, 1, 2, 3}});
  cases.push_back({"16-bit mono: high byte + 128", T::Wave(1, 11025, 16, Samples16({0, -32768, 32767, 0x1234, -1})),
                   true, 11025, 5, {128, 0, 255, 0x12 + 128, 127}});
  cases.push_back({"16-bit mono of 1000 bytes gives 500", T::Wave(1, 8000, 16, Bytes(1000)), true, 8000, 500, {128}});
  cases.push_back({"16-bit stereo: channels averaged, truncated",
                   T::Wave(2, 44100, 16, Samples16({32767, -32768, 0x0100, 0x0300})), true, 44100, 2,
                   {127, 130}});
  cases.push_back({"16-bit stereo of 1000 bytes gives 250", T::Wave(2, 22050, 16, Bytes(1000)), true, 22050, 250, {}});
  cases.push_back({"8-bit stereo (10, 20) becomes 15", T::Wave(2, 22050, 8, {10, 20, 255, 0}), true, 22050, 2,
                   {15, 127}});
  cases.push_back({"three 8-bit channels", T::Wave(3, 22050, 8, {1, 2, 4, 255, 255, 254}), true, 22050, 2, {2, 254}});
  cases.push_back({"96000 Hz keeps its rate", T::Wave(1, 96000, 8, {7}), true, 96000, 1, {7}});

  Bytes fmt18 = Header();
  Bytes format18 = T::FormatBytes(1, 22050, 8);
  format18.insert(format18.end(), {0, 0});
  T::PutChunk(fmt18, "fmt ", format18, 18);
  T::PutChunk(fmt18, "data", {9, 8, 7}, 3);
  cases.push_back({"an 18-byte fmt chunk", fmt18, true, 22050, 3, {9, 8, 7}});

  Bytes between = Header();
  T::PutChunk(between, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  T::PutChunk(between, "LIST", {1, 2, 3, 4, 5}, 5);
  T::PutChunk(between, "fact", {0, 0, 0, 0}, 4);
  T::PutChunk(between, "data", {40, 50}, 2);
  cases.push_back({"chunks between fmt and data are skipped", between, true, 22050, 2, {40, 50}});

  // As the format defines them: an odd chunk, the format's among them, is
  // followed by a pad byte its size does not count.
  Bytes padded = Header();
  Bytes format17 = T::FormatBytes(1, 22050, 8);
  format17.insert(format17.end(), {0, 0});
  T::PutChunk(padded, "fmt ", format17, 17);
  T::PutChunk(padded, "LIST", {1, 2, 3, 4, 5, 0}, 5);
  T::PutChunk(padded, "data", {60, 70, 80}, 3);
  cases.push_back({"odd chunks with their pad bytes", padded, true, 22050, 3, {60, 70, 80}});

  // A pad byte that is not zero is still a pad byte when a chunk header
  // follows it and none starts at it.
  Bytes oddPad = Header();
  T::PutChunk(oddPad, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  T::PutChunk(oddPad, "LIST", {1, 2, 3, 4, 5, 0xFF}, 5);
  T::PutChunk(oddPad, "data", {61, 71}, 2);
  cases.push_back({"an odd chunk whose pad byte is not zero", oddPad, true, 22050, 2, {61, 71}});

  // Companded samples are not PCM: read as such they play as noise.
  for (const auto& [name, tag] : {std::pair{"mu-law is refused", 7}, std::pair{"A-law is refused", 6},
                                  std::pair{"ADPCM is refused", 2}}) {
    Bytes companded = Header();
    T::PutChunk(companded, "fmt ", T::FormatBytes(1, 8000, 8, static_cast<uint16_t>(tag)), 16);
    T::PutChunk(companded, "data", {1, 2, 3, 4}, 4);
    cases.push_back({name, companded, false, 0, 0, {}});
  }
  // The extensible format says how its samples are coded in a sub-format:
  // PCM is read, others are refused, and so is a format too short to say.
  const Bytes pcmSubFormat = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  Bytes muLawSubFormat = pcmSubFormat;
  muLawSubFormat[0] = 7;
  const auto extensible = [&](const Bytes& subFormat, uint32_t formatSize) {
    Bytes format = T::FormatBytes(2, 22050, 16, 0xFFFE);
    T::Put16(format, 22);          // the size of what follows
    T::Put16(format, 16);          // valid bits
    T::Put32(format, 3);           // front left and right
    format.insert(format.end(), subFormat.begin(), subFormat.end());
    format.resize(formatSize);
    Bytes wave = Header();
    T::PutChunk(wave, "fmt ", format, formatSize);
    T::PutChunk(wave, "data", Samples16({32767, -32768, 0x0100, 0x0300}), 8);
    return wave;
  };
  cases.push_back({"extensible PCM is read", extensible(pcmSubFormat, 40), true, 22050, 2, {127, 130}});
  cases.push_back({"extensible mu-law is refused", extensible(muLawSubFormat, 40), false, 0, 0, {}});
  cases.push_back({"extensible without its sub-format is refused", extensible(pcmSubFormat, 24), false, 0, 0, {}});

  Bytes listFirst = Header();
  T::PutChunk(listFirst, "LIST", {1, 2, 3, 4}, 4);
  T::PutChunk(listFirst, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  T::PutChunk(listFirst, "data", {1}, 1);
  cases.push_back({"a chunk before fmt is refused", listFirst, false, 0, 0, {}});

  // Read as 16 bytes, it would swallow the data chunk's header.
  Bytes shortFmt = Header();
  Bytes format14 = T::FormatBytes(1, 22050, 8);
  format14.resize(14);
  T::PutChunk(shortFmt, "fmt ", format14, 14);
  T::PutChunk(shortFmt, "data", {1, 2, 3, 4, 5, 6, 7, 8}, 8);
  cases.push_back({"a short fmt chunk is refused", shortFmt, false, 0, 0, {}});

  // Taken as a signed distance, this size steps back onto its own header.
  Bytes hugeChunk = Header();
  T::PutChunk(hugeChunk, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  T::PutChunk(hugeChunk, "junk", {}, 0xFFFFFFF8);
  T::PutChunk(hugeChunk, "data", {1, 2}, 2);
  cases.push_back({"a chunk size of 0xFFFFFFF8 is refused", hugeChunk, false, 0, 0, {}});

  Bytes longData = Header();
  T::PutChunk(longData, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  T::PutChunk(longData, "data", {5, 6, 7}, 5000);
  cases.push_back({"a data size beyond the file reads what is there", longData, true, 22050, 3, {5, 6, 7}});

  Bytes cutFormat = T::Wave(1, 22050, 8, {1});
  cutFormat.resize(12 + 8 + 10);
  cases.push_back({"a file ending inside the format", cutFormat, false, 0, 0, {}});
  Bytes noData = Header();
  T::PutChunk(noData, "fmt ", T::FormatBytes(1, 22050, 8), 16);
  cases.push_back({"no data chunk", noData, false, 0, 0, {}});

  cases.push_back({"rate 0 is refused", T::Wave(1, 0, 8, {1, 2}), false, 0, 0, {}});
  // Below 87 Hz the step at 22050 Hz is 0: the sample would never end.
  cases.push_back({"rate 86 is refused", T::Wave(1, 86, 8, {1, 2}), false, 0, 0, {}});
  cases.push_back({"rate 87 steps 1/256 a sample", T::Wave(1, 87, 8, {1, 2}), true, 87, 2, {1, 2}});
  cases.push_back({"24-bit is refused", T::Wave(1, 22050, 24, Bytes(9)), false, 0, 0, {}});
  cases.push_back({"no channels is refused", T::Wave(0, 22050, 8, Bytes(9)), false, 0, 0, {}});
  return cases;
}

class WaveReaderTest : public SoundTest {};

TEST_F(WaveReaderTest, ReadsOrRefusesEachFile) {
  for (const WaveCase& c : WaveCases()) {
    SCOPED_TRACE(c.name);
    SampleSound sound;
    ASSERT_EQ(sound.ReadWaveFile(WriteDeviceFile("case.wav", c.file).c_str()), c.read ? 1 : 0);
    if (!c.read) {
      EXPECT_EQ(sound.Data(), nullptr);
      continue;
    }
    EXPECT_EQ(sound.Rate(), c.rate);
    ASSERT_EQ(sound.Length(), c.length);
    EXPECT_EQ(Bytes(sound.Data(), sound.Data() + c.firstSamples.size()), c.firstSamples);
    EXPECT_EQ(sound.Volume(), 64u);
    EXPECT_EQ(sound.Loop(), 0);
  }
}

TEST_F(WaveReaderTest, MissingFileIsRefused) {
  SampleSound sound;
  EXPECT_EQ(sound.ReadWaveFile(u"\\nothing.wav"), 0);
}

// Samples of 2^24 and more would wrap their 24.8 length.
TEST_F(WaveReaderTest, RefusesSamplesTooLongForTheMixer) {
  SampleSound sound;
  EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("long.wav", Wave(1, 22050, 8, Bytes(1u << 24))).c_str()), 0);
  EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("long.wav", Wave(1, 22050, 8, Bytes((1u << 24) - 1))).c_str()), 1);
  EXPECT_EQ(sound.Length(), (1u << 24) - 1);
}

// Each chunk before the data costs a read and a seek of the device, however
// small: past a bound no real WAV nears, the file is refused.
TEST_F(WaveReaderTest, ChunksBeforeTheDataAreBounded) {
  const struct {
    uint32_t emptyChunks;
    int read;
  } cases[] = {{kMaxWavChunksBeforeData - 1, 1}, {kMaxWavChunksBeforeData, 0}, {1000000, 0}};
  for (const auto& c : cases) {
    Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    PutChunk(wave, "fmt ", FormatBytes(1, 22050, 8), 16);
    for (uint32_t i = 0; i < c.emptyChunks; ++i) PutChunk(wave, "junk", {}, 0);
    PutChunk(wave, "data", {1, 2, 3}, 3);
    SampleSound sound;
    EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("chunks.wav", wave).c_str()), c.read) << c.emptyChunks;
  }
}

// The samples as read stay within the decoded-size bound: an 8 MB WAV of
// 1000 Hz is read as it is, 8 MB, and more sample data than the bound is
// refused before anything is allocated.
TEST_F(WaveReaderTest, SamplesStayWithinTheDecodedBound) {
  SampleSound sound;
  EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("big.wav", Wave(1, 1000, 8, Bytes(8000000, 7))).c_str()), 1);
  EXPECT_EQ(sound.Length(), 8000000u);
  const uint32_t frames = kMaxDecodedSoundBytes / 12 + 1;  // 16-bit, 6 channels
  EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("big.wav", Wave(6, 22050, 16, Bytes(frames * 12))).c_str()), 0);
  EXPECT_EQ(sound.Length(), 8000000u) << "the record is as it was";
}

TEST_F(WaveReaderTest, FailedReloadLeavesTheRecordAsItWas) {
  SampleSound sound;
  sound.SetVolume(100);
  sound.SetLoop(1);
  ASSERT_EQ(sound.ReadWaveFile(WriteDeviceFile("a.wav", Wave(1, 11025, 8, {1, 2, 3})).c_str()), 1);
  const uint8_t* data = sound.Data();
  for (const Bytes& bad : {Wave(1, 44100, 24, Bytes(30)), Wave(0, 44100, 8, Bytes(30))}) {
    EXPECT_EQ(sound.ReadWaveFile(WriteDeviceFile("b.wav", bad).c_str()), 0);
    EXPECT_EQ(sound.Data(), data);
    EXPECT_EQ(sound.Rate(), 11025u);
    EXPECT_EQ(sound.Length(), 3u);
  }
  ASSERT_EQ(sound.ReadWaveFile(WriteDeviceFile("c.wav", Wave(1, 8000, 8, {9, 9})).c_str()), 1);
  EXPECT_EQ(sound.Length(), 2u);
  EXPECT_EQ(sound.Volume(), 64u) << "SetVolume(100) stores 64 and a load keeps it";
  EXPECT_EQ(sound.Loop(), 1);
}

}  // namespace
