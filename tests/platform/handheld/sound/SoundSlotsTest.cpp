#include <atomic>
#include <thread>

#include "platform/handheld/sound/SoundSlots.h"
#include "tests/platform/handheld/sound/SoundFixture.h"

namespace {

class SoundSlotsTest : public SoundTest {
 protected:
  void TearDown() override { gMixer.Close(); }
};

TEST_F(SoundSlotsTest, ReloadingAPlayingSlotStopsItsChannelsFirst) {
  const std::u16string first = WriteDeviceFile("first.wav", Wave(1, 22050, 8, Bytes(5000, 250)));
  const std::u16string second = WriteDeviceFile("second.wav", Wave(1, 11025, 8, Bytes(300, 10)));
  ASSERT_EQ(LoadSoundSlot(7, first.c_str()), 1);
  ASSERT_EQ(LoadSoundSlot(8, first.c_str()), 1);
  ASSERT_EQ(gMixer.Open(22050, 0), 1);
  ASSERT_EQ(gMixer.PlayEffect(gSoundSlots[7]), 2u);
  ASSERT_EQ(gMixer.PlayEffect(gSoundSlots[8]), 3u);
  ASSERT_EQ(gMixer.PlayEffect(gSoundSlots[7]), 4u);

  // A failed reload empties the slot: its channels stop, the others play on.
  EXPECT_EQ(LoadSoundSlot(7, u"\\missing.wav"), 0);
  EXPECT_EQ(gSoundSlots[7].Data(), nullptr);
  EXPECT_EQ(gMixer.IsPlaying(2), 0);
  EXPECT_EQ(gMixer.IsPlaying(4), 0);
  EXPECT_EQ(gMixer.IsPlaying(3), 1);

  ASSERT_EQ(LoadSoundSlot(7, first.c_str()), 1);
  ASSERT_EQ(gMixer.PlayEffect(gSoundSlots[7]), 2u);
  ASSERT_EQ(gMixer.PlayEffect(gSoundSlots[7]), 4u);
  ASSERT_EQ(LoadSoundSlot(7, second.c_str()), 1);
  EXPECT_EQ(gMixer.IsPlaying(2), 0);
  EXPECT_EQ(gMixer.IsPlaying(4), 0);
  EXPECT_EQ(gMixer.IsPlaying(3), 1) << "other slots play on";
  EXPECT_EQ(gSoundSlots[7].Rate(), 11025u);
  EXPECT_EQ(gSoundSlots[7].Length(), 300u);

  EXPECT_EQ(LoadSoundSlot(256, second.c_str()), 0);
  EXPECT_EQ(LoadSoundSlot(-1, second.c_str()), 0);
}

// At exit the slots are freed while the mixing thread may still be mixing
// them, unless the mixer is closed first; the sanitizer build sees any read
// of freed sample data.
TEST_F(SoundSlotsTest, ExitClosesTheMixerBeforeTheSlotsGo) {
  const std::u16string path = WriteDeviceFile("loop.wav", Wave(1, 22050, 8, Bytes(50000, 200)));
  EXPECT_EXIT(
      {
        LoadSoundSlot(0, path.c_str());
        gSoundSlots[0].SetLoop(1);
        gMixer.Open(22050, 1);
        for (int i = 0; i < 8; ++i) gMixer.PlayEffect(gSoundSlots[0]);
        // Keep the device consuming, so the thread mixes all through the exit.
        std::thread([] {
          for (;;) device::CompleteNextWaveHeader();
        }).detach();
        Capture(20000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
