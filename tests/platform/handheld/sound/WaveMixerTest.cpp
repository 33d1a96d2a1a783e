#include <algorithm>
#include <future>

#include "platform/handheld/sound/SampleSound.h"
#include "platform/handheld/sound/WaveMixer.h"
#include "tests/platform/handheld/sound/SoundFixture.h"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
constexpr bool kThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kThreadSanitizer = false;
#endif

constexpr size_t kFirstWrites = 5 * 8;  // the five short first buffers, silent

// One output byte from a sum of channel values: (sum >> 7) clamped, + 128.
uint8_t OutputOf(int32_t sum) { return static_cast<uint8_t>(std::clamp(sum >> 7, -128, 127) + 128); }

class WaveMixerTest : public SoundTest {
 protected:
  // Loads a mono 8-bit WAV at `rate` into `sound`. Tests close the mixer
  // before their sounds go out of scope.
  void Load(SampleSound& sound, uint32_t rate, const Bytes& data) {
    ASSERT_EQ(sound.ReadWaveFile(WriteDeviceFile("s.wav", Wave(1, rate, 8, data)).c_str()), 1);
  }
  WaveMixer mixer;
};

TEST_F(WaveMixerTest, OpensTheDeviceAtEachRate) {
  struct Case {
    uint32_t rate, stereo, openedRate, channels, bufferBytes;
  };
  for (const Case& c : {Case{22050, 1, 22050, 2, 1176}, Case{11025, 0, 11025, 1, 298}, Case{44100, 1, 44100, 2, 2352},
                        Case{32000, 1, 22050, 2, 1176}, Case{8000, 0, 22050, 1, 588}}) {
    SCOPED_TRACE(c.rate);
    ResetDevice();
    ASSERT_EQ(mixer.Open(c.rate, c.stereo), 1);
    EXPECT_EQ(mixer.Open(11025, 0), 0) << "a second Open leaves the first alone";
    const WAVEFORMATEX format = device::OpenedWaveFormat();
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, c.channels);
    EXPECT_EQ(format.nSamplesPerSec, c.openedRate);
    EXPECT_EQ(format.nAvgBytesPerSec, c.channels * c.openedRate);
    EXPECT_EQ(format.nBlockAlign, c.channels);
    EXPECT_EQ(format.wBitsPerSample, 8);
    const Bytes audio = Capture(kFirstWrites + 2 * c.bufferBytes);
    EXPECT_TRUE(std::all_of(audio.begin(), audio.end(), [](uint8_t b) { return b == 128; })) << "silence";
    const std::vector<uint32_t> lengths = device::CapturedHeaderLengths();
    ASSERT_GE(lengths.size(), 7u);
    EXPECT_EQ(std::vector<uint32_t>(lengths.begin(), lengths.begin() + 7),
              (std::vector<uint32_t>{8, 8, 8, 8, 8, c.bufferBytes, c.bufferBytes}));
    EXPECT_EQ(mixer.Close(), 1);
    EXPECT_EQ(mixer.Close(), 1);
  }
}

TEST_F(WaveMixerTest, WithoutADeviceEveryCallAnswersAsClosed) {
  SampleSound sound;
  Load(sound, 22050, {200});
  for (const char* profile : {"wave-devices 0", "wave-open fail"}) {
    SCOPED_TRACE(profile);
    ResetDevice(profile);
    EXPECT_EQ(mixer.Open(22050, 1), 0);
    EXPECT_EQ(mixer.PlayEffect(sound), kNoChannel);
    EXPECT_EQ(mixer.IsPlaying(2), 0);
    EXPECT_EQ(mixer.ChannelAt(0), nullptr);
    EXPECT_EQ(mixer.Close(), 1);
  }
  // The failed openings ended their threads and released the lock, so the
  // mixer opens once a device is there.
  ResetDevice();
  ASSERT_EQ(mixer.Open(22050, 1), 1);
  EXPECT_EQ(mixer.PlayEffect(sound), 2u);
  mixer.Close();  // before the test's sounds go
}

// Each effect's bytes through its volume and the master volume, and its step
// at each rate read back from which input sample each output sample shows.
TEST_F(WaveMixerTest, EffectBytesFollowVolumeMasterAndStep) {
  Bytes ramp(3000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7);
  struct Case {
    uint32_t rate, volume, master;
  };
  for (const Case& c : {Case{22050, 64, 64}, Case{11025, 64, 64}, Case{16000, 40, 64}, Case{44100, 64, 30},
                        Case{48000, 17, 50}, Case{96000, 64, 64}}) {
    SCOPED_TRACE(c.rate);
    ResetDevice();
    SampleSound sound;
    Load(sound, c.rate, ramp);
    sound.SetVolume(c.volume);
    ASSERT_EQ(mixer.Open(22050, 1), 1);
    mixer.SetMasterVolume(c.master);
    ASSERT_EQ(mixer.PlayEffect(sound), 2u);
    const uint64_t step = (uint64_t{c.rate} << 16) / (22050u << 8);  // 96000 Hz: 1114
    const int32_t effective = static_cast<int32_t>(c.master * c.volume >> 6);
    const size_t frames = 1000;
    const Bytes audio = Capture(kFirstWrites + 2 * frames);
    for (size_t n = 0; n < frames; ++n) {
      const uint64_t index = (n * step) >> 8;
      const uint8_t expected = index < ramp.size() ? OutputOf(effective * (ramp[index] - 128)) : 128;
      ASSERT_EQ(audio[kFirstWrites + 2 * n], expected) << "frame " << n;
      ASSERT_EQ(audio[kFirstWrites + 2 * n + 1], expected) << "effects are centred";
    }
    mixer.Close();
  }
}

TEST_F(WaveMixerTest, EightEffectsClipAtBothEnds) {
  struct Case {
    uint8_t byte;
    uint8_t alone;   // one effect at full volume
    uint8_t eight;   // eight at once
  };
  for (const Case& c : {Case{255, OutputOf(64 * 127), 255}, Case{0, OutputOf(64 * -128), 0},
                        Case{129, 128, OutputOf(8 * 64)}, Case{127, 127, OutputOf(8 * -64)}}) {
    SCOPED_TRACE(int(c.byte));
    ResetDevice();
    SampleSound sound;
    Load(sound, 22050, Bytes(100, c.byte));
    sound.SetLoop(1);
    ASSERT_EQ(mixer.Open(22050, 0), 1);
    ASSERT_EQ(mixer.PlayEffect(sound), 2u);
    Bytes audio = Capture(kFirstWrites + 588);
    EXPECT_EQ(audio[kFirstWrites + 10], c.alone);
    for (uint32_t channel = 3; channel <= 9; ++channel) EXPECT_EQ(mixer.PlayEffect(sound), channel);
    EXPECT_EQ(mixer.PlayEffect(sound), kNoChannel) << "a ninth effect finds no channel";
    EXPECT_EQ(mixer.PlayingEffectCount(), 8u);
    // Five buffers are mixed ahead; the ones after them have all eight.
    audio = Capture(audio.size() + 7 * 588);
    EXPECT_EQ(audio.back(), c.eight);
    mixer.Close();
  }
}

// A sound may be freed once the mixer is closed, so reopening must not bring
// its channels back.
TEST_F(WaveMixerTest, ClosingStopsEveryChannel) {
  SampleSound sound;
  sound.SetLoop(1);
  Load(sound, 22050, Bytes(10, 255));
  ASSERT_EQ(mixer.Open(22050, 0), 1);
  ASSERT_EQ(mixer.PlayEffect(sound), 2u);
  mixer.Close();
  ResetDevice();
  ASSERT_EQ(mixer.Open(22050, 0), 1);
  EXPECT_EQ(mixer.IsPlaying(2), 0);
  const Bytes audio = Capture(kFirstWrites + 588);
  EXPECT_EQ(audio.back(), 128);
  mixer.Close();  // before the test's sounds go
}

TEST_F(WaveMixerTest, EffectEndsOrLoopsAtItsLength) {
  SampleSound once, looped;
  Load(once, 22050, {10, 20, 30});
  Load(looped, 22050, {200, 100});
  looped.SetLoop(1);
  ASSERT_EQ(mixer.Open(22050, 0), 1);
  ASSERT_EQ(mixer.PlayEffect(once), 2u);
  ASSERT_EQ(mixer.PlayEffect(looped), 3u);
  const Bytes audio = Capture(kFirstWrites + 588);
  const Bytes expected = {OutputOf(64 * (10 - 128) + 64 * 72), OutputOf(64 * (20 - 128) + 64 * -28),
                          OutputOf(64 * (30 - 128) + 64 * 72), OutputOf(64 * -28), OutputOf(64 * 72)};
  EXPECT_EQ(Bytes(audio.begin() + kFirstWrites, audio.begin() + kFirstWrites + 5), expected);
  EXPECT_EQ(mixer.IsPlaying(2), 0) << "ended without loop";
  EXPECT_EQ(mixer.IsPlaying(3), 1);
  EXPECT_EQ(mixer.IsPlaying(1), 0) << "a module channel number";
  EXPECT_EQ(mixer.IsPlaying(10), 0);
  mixer.StopChannel(3);
  EXPECT_EQ(mixer.IsPlaying(3), 0);
  EXPECT_EQ(mixer.PlayEffect(once), 2u) << "stopped channels are free again";
  mixer.Close();  // before the test's sounds go
}

// A sample whose 8.8 step at the open rate is 0 would never reach its end
// and hold its channel for ever: it does not start, at whatever rate the
// mixer runs; one just fast enough plays.
TEST_F(WaveMixerTest, SamplesTooSlowForTheOpenRateDoNotStart) {
  const struct {
    uint32_t mixerRate;
    uint32_t sampleRate;
    bool starts;
  } cases[] = {{11025, 43, false}, {11025, 44, true},   {22050, 86, false},
               {22050, 87, true},   {44100, 100, false}, {44100, 172, false}, {44100, 173, true}};
  for (const auto& c : cases) {
    // Any rate, below what the WAV reader takes for the start-up's mixer.
    WaveSamples samples;
    samples.data.reset(new uint8_t[2]{1, 2});
    samples.rate = c.sampleRate;
    samples.length = 2;
    SampleSound sound;
    sound.Replace(std::move(samples));
    ASSERT_EQ(mixer.Open(c.mixerRate, 0), 1);
    EXPECT_EQ(mixer.PlayEffect(sound), c.starts ? 2u : kNoChannel) << c.mixerRate << " " << c.sampleRate;
    EXPECT_EQ(mixer.PlayingEffectCount(), c.starts ? 1u : 0u) << c.mixerRate << " " << c.sampleRate;
    mixer.Close();
  }
}

TEST_F(WaveMixerTest, VolumesAreCappedAt64) {
  SampleSound sound;
  Load(sound, 22050, Bytes(100, 128));
  EXPECT_EQ(mixer.MasterVolume(), 0u);
  ASSERT_EQ(mixer.Open(22050, 1), 1);
  EXPECT_EQ(mixer.MasterVolume(), 64u);
  mixer.SetMasterVolume(100);
  EXPECT_EQ(mixer.MasterVolume(), 64u);
  ASSERT_EQ(mixer.PlayEffect(sound), 2u);
  Channel* channel = mixer.ChannelAt(2);
  ASSERT_NE(channel, nullptr);
  channel->SetVolume(200);
  EXPECT_EQ(channel->Volume(), 64u);
  EXPECT_EQ(channel->EffectiveVolume(), 64u);
  mixer.SetMasterVolume(32);
  EXPECT_EQ(channel->EffectiveVolume(), 32u) << "channels follow the master";
  EXPECT_EQ(mixer.ChannelAt(10), nullptr);
  mixer.Close();  // before the test's sounds go
}

TEST_F(WaveMixerTest, PausedEffectsHoldTheirPlace) {
  SampleSound sound;
  Bytes ramp(2000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
  Load(sound, 22050, ramp);
  ASSERT_EQ(mixer.Open(22050, 0), 1);
  ASSERT_EQ(mixer.PlayEffect(sound), 2u);
  ASSERT_EQ(mixer.PlayEffect(sound), 3u);
  mixer.PauseEffects();
  EXPECT_EQ(mixer.IsPlaying(2), 0);
  EXPECT_EQ(mixer.PlayEffect(sound), 4u) << "a paused channel is not free";
  mixer.StopChannel(4);
  mixer.StopChannel(3);
  EXPECT_EQ(mixer.PlayEffect(sound), 3u) << "a paused channel that was stopped is free";
  mixer.StopChannel(3);
  Bytes audio = Capture(kFirstWrites + 588);
  EXPECT_EQ(audio.back(), 128);
  mixer.ResumeEffects();
  // Every buffer the device holds may have been mixed before the resume: the
  // one after them is mixed after it.
  audio = Capture(audio.size() + (WaveMixer::kBuffers + 1) * 588);
  // The first frame mixed after the resume shows sample 0.
  const auto first = std::find_if(audio.begin() + kFirstWrites + 588, audio.end(), [](uint8_t b) { return b != 128; });
  ASSERT_NE(first, audio.end());
  EXPECT_EQ(*first, OutputOf(64 * (0 - 128)));
  EXPECT_EQ(*(first + 1), OutputOf(64 * (1 - 128)));
  mixer.Close();  // before the test's sounds go
}

// The thread is suspended while the mixer holds its lock, so calls made
// during the pause go through, and Close ends a paused mixer.
TEST_F(WaveMixerTest, PausedDeviceConsumesNothingAndStillCloses) {
  // The device suspends threads by a signal, which ThreadSanitizer holds back
  // while the thread waits for the lock the pause holds.
  if (kThreadSanitizer) GTEST_SKIP() << "thread suspension does not work under ThreadSanitizer";
  SampleSound sound;
  Load(sound, 22050, Bytes(100, 200));
  ASSERT_EQ(mixer.Open(22050, 1), 1);
  Capture(kFirstWrites + 1176);
  mixer.PauseDevice();
  EXPECT_FALSE(device::CompleteNextWaveHeader());
  EXPECT_EQ(mixer.PlayEffect(sound), 2u);
  EXPECT_EQ(mixer.IsPlaying(2), 1);
  auto closed = std::async(std::launch::async, [this] { return mixer.Close(); });
  ASSERT_EQ(closed.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "Close hangs on a paused mixer";
  EXPECT_EQ(closed.get(), 1);
}

}  // namespace
