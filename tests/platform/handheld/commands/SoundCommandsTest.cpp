// Sound slots played on the mixer's effect channels, the mixer opened on the
// emulated device with its buffers completed only on request, so started
// effects keep playing.
#include "platform/handheld/commands/SoundCommands.h"
#include "platform/handheld/sound/SoundSlots.h"
#include "tests/platform/handheld/commands/CommandsFixture.h"

namespace {

class SoundCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    std::string error;
    ASSERT_TRUE(device::Configure("clock virtual", &error)) << error;
    ASSERT_EQ(gMixer.Open(22050, 0), 1);
    for (SampleSound& slot : gSoundSlots) slot.Replace(WaveSamples{});
    WriteDeviceFile("beep.wav", Wave(std::vector<uint8_t>(2000, 200)));
  }
  void TearDown() override {
    gMixer.Close();
    CommandsTest::TearDown();
  }
  // A mono 8-bit 22050 Hz WAV, written byte by byte.
  static std::vector<uint8_t> Wave(const std::vector<uint8_t>& data) {
    Bytes b;
    b.Raw({'R', 'I', 'F', 'F'}).U32(36 + static_cast<uint32_t>(data.size())).Raw({'W', 'A', 'V', 'E'});
    b.Raw({'f', 'm', 't', ' '}).U32(16).U16(1).U16(1).U32(22050).U32(22050).U16(1).U16(8);
    b.Raw({'d', 'a', 't', 'a'}).U32(static_cast<uint32_t>(data.size()));
    for (const uint8_t v : data) b.U8(v);
    return b.data;
  }
};

// Eight effect channels, 2 to 9; a ninth play finds none.
TEST_F(SoundCommandsTest, PlaysTakeTheEightEffectChannels) {
  LoadSoundFile("beep.wav", 3, 0);
  std::vector<Number> channels;
  for (int i = 0; i < 8; ++i) channels.push_back(PlaySoundSlot(3, -1, 0.5f));
  EXPECT_EQ(channels, (std::vector<Number>{2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(PlaySoundSlot(3, 0, 1), 65535);
  EXPECT_EQ(SoundPlaying(2), 1);
  EXPECT_EQ(SoundPlaying(65535), 0);
  StopAllSounds();
  for (Number channel = 2; channel <= 9; ++channel) EXPECT_EQ(SoundPlaying(channel), 0) << channel;
}

// Sound numbers are clamped into 0..255.
TEST_F(SoundCommandsTest, SoundNumbersAreClamped) {
  LoadSoundFile("beep.wav", 300, 0);
  EXPECT_NE(gSoundSlots[255].Data(), nullptr);
  EXPECT_EQ(PlaySoundSlot(1000, 0, 1), 2);
  LoadSoundFile("beep.wav", -4, 0);
  EXPECT_NE(gSoundSlots[0].Data(), nullptr);
  EXPECT_EQ(PlaySoundSlot(-7, 0, 1), 3);
}

// Nothing starts for an empty slot, an unresolved name or a closed mixer.
TEST_F(SoundCommandsTest, NothingToPlayAnswers65535) {
  EXPECT_EQ(PlaySoundSlot(5, 0, 1), 65535);
  LoadSoundFile("missing.wav", 5, 0);
  EXPECT_EQ(PlaySoundSlot(5, 0, 1), 65535);
  LoadSoundFile("beep.wav", 5, 0);
  gMixer.Close();
  EXPECT_EQ(PlaySoundSlot(5, 0, 1), 65535);
}

// Loading over a slot that is playing stops its channels first; a load that
// fails leaves the slot empty, as on the desktop, so its old sound no
// longer plays.
TEST_F(SoundCommandsTest, ReloadStopsTheSlotsChannels) {
  WriteDeviceFile("broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const struct {
    const char* name;
    bool plays;
  } cases[] = {{"beep.wav", true}, {"broken.wav", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadSoundFile("beep.wav", 6, 0);
    const Number channel = PlaySoundSlot(6, 0, 1);
    ASSERT_EQ(SoundPlaying(channel), 1);
    LoadSoundFile(c.name, 6, 0);
    EXPECT_EQ(SoundPlaying(channel), 0);
    EXPECT_EQ(gSoundSlots[6].Data() != nullptr, c.plays);
    EXPECT_EQ(PlaySoundSlot(6, 0, 1) != 65535, c.plays);
    StopAllSounds();
  }
}

}  // namespace
