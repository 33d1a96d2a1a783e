/*
 * Checks the emulated wave-out device. Headers written with waveOutWrite queue up, are completed
 * one at a time by CompleteNextWaveHeader or the script's audio-complete action, and come back as
 * MM_WOM_DONE messages in the opening thread's queue while their bytes are captured. The fixture
 * opens the device on the test's own thread and prepares three headers whose bytes tell them
 * apart. DoneHeaders drains that queue so each test can see the completions.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "compat/wince/WaveDevice.h"
#include "tests/compat/wince/DeviceFixture.h"

namespace {

class WaveOutTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // Two channels of 8-bit samples at 22050 Hz with 2-byte blocks; CALLBACK_THREAD sends the
    // device's messages to this thread.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};
    ASSERT_EQ(waveOutOpen(&wave, 0, &format, GetCurrentThreadId(), 0, CALLBACK_THREAD), MMSYSERR_NOERROR);
    for (size_t i = 0; i < headers.size(); ++i) {
      // Header i holds 3 + i bytes: its index, then 0x10 * (i + 1) repeated, so header 1 is 1,
      // 0x20, 0x20, 0x20. The array's bytes past that length must never be captured.
      bytes[i].fill(static_cast<char>(0x10 * (i + 1)));
      bytes[i][0] = static_cast<char>(i);
      headers[i] = WAVEHDR{bytes[i].data(), static_cast<DWORD>(3 + i), 0, 0, 0, 0, nullptr, 0};
      ASSERT_EQ(waveOutPrepareHeader(wave, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
  }

  // The MM_WOM_DONE headers waiting in this thread's queue, in order.
  std::vector<WAVEHDR*> DoneHeaders() {
    std::vector<WAVEHDR*> done;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      if (message.message == MM_WOM_DONE) done.push_back(reinterpret_cast<WAVEHDR*>(message.lParam));
    return done;
  }

  HWAVEOUT wave{};
  std::array<std::array<char, 8>, 3> bytes;
  std::array<WAVEHDR, 3> headers;
};

TEST_F(WaveOutTest, HeadersCompleteInWriteOrderWithTheirBytesCaptured) {
  DoneHeaders();  // MM_WOM_OPEN
  for (int i : {2, 0, 1}) ASSERT_EQ(waveOutWrite(wave, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  while (device::CompleteNextWaveHeader()) {
  }
  // Completion follows the write order 2, 0, 1 rather than index order, so the captured bytes and
  // the lengths 5, 3, 4 follow it too.
  EXPECT_EQ(DoneHeaders(), (std::vector<WAVEHDR*>{&headers[2], &headers[0], &headers[1]}));
  const std::vector<uint8_t> expected = {2, 0x30, 0x30, 0x30, 0x30, 0, 0x10, 0x10, 1, 0x20, 0x20, 0x20};
  EXPECT_EQ(device::CapturedAudio(), expected);
  EXPECT_EQ(device::CapturedHeaderLengths(), (std::vector<uint32_t>{5, 3, 4}));
  for (const WAVEHDR& header : headers) EXPECT_EQ(header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
}

// The script's actions: play the oldest headers, then write what was played
// to a host file, as a separately running program's test reads it.
TEST_F(WaveOutTest, ScriptedCompletionAndAudioDump) {
  for (WAVEHDR& header : headers) ASSERT_EQ(waveOutWrite(wave, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  // The two oldest are headers 0 and 1, so the dump holds their 3 + 4 bytes and header 2 stays
  // queued.
  ASSERT_TRUE(device::RunAction("audio-complete 2"));
  const std::filesystem::path dump = std::filesystem::temp_directory_path() / "wave-out-test-audio.bin";
  ASSERT_TRUE(device::RunAction("audio-dump " + dump.string()));
  std::ifstream in(dump, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(dump);
  EXPECT_EQ(written, std::string({0, 0x10, 0x10, 1, 0x20, 0x20, 0x20}));
  EXPECT_FALSE(device::RunAction("audio-dump /nonexistent-folder/audio.bin"));
}

TEST_F(WaveOutTest, PausedDeviceConsumesNothingUntilRestarted) {
  // Paused before the write, the header queues but is neither completed nor captured until the
  // restart.
  waveOutPause(wave);
  waveOutWrite(wave, &headers[0], sizeof(WAVEHDR));
  EXPECT_FALSE(device::CompleteNextWaveHeader());
  EXPECT_TRUE(device::CapturedAudio().empty());
  waveOutRestart(wave);
  EXPECT_TRUE(device::CompleteNextWaveHeader());
}

TEST_F(WaveOutTest, QueuedHeadersCannotBeUnpreparedOrClosedUntilReset) {
  waveOutWrite(wave, &headers[0], sizeof(WAVEHDR));
  waveOutWrite(wave, &headers[1], sizeof(WAVEHDR));
  DoneHeaders();
  EXPECT_EQ(waveOutUnprepareHeader(wave, &headers[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(wave), WAVERR_STILLPLAYING);
  // Reset hands back every queued header as done, in order, without capturing its bytes; only
  // after it do unprepare and close succeed, and the closed handle then refuses writes.
  EXPECT_EQ(waveOutReset(wave), MMSYSERR_NOERROR);
  EXPECT_EQ(DoneHeaders(), (std::vector<WAVEHDR*>{&headers[0], &headers[1]}));
  EXPECT_TRUE(device::CapturedAudio().empty()) << "reset headers were never played";
  EXPECT_EQ(waveOutUnprepareHeader(wave, &headers[0], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(wave), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutWrite(wave, &headers[2], sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, PulledBytesSpanHeadersAndPadWithSilence) {
  waveOutWrite(wave, &headers[0], sizeof(WAVEHDR));
  waveOutWrite(wave, &headers[1], sizeof(WAVEHDR));
  std::array<uint8_t, 10> out{};
  device::PullWaveBytes(out.data(), out.size());
  // Ten bytes are asked for but only seven are queued, so the last three are 128, the silence
  // level of 8-bit PCM.
  EXPECT_EQ(out, (std::array<uint8_t, 10>{0, 0x10, 0x10, 1, 0x20, 0x20, 0x20, 128, 128, 128}));
}

TEST_F(DeviceTest, OpenRefusesWhatTheDeviceCannotPlay) {
  HWAVEOUT wave{};
  WAVEFORMATEX sixteenBit{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  // A 16-bit format is refused as a bad format before any profile line applies.
  EXPECT_EQ(waveOutOpen(&wave, 0, &sixteenBit, GetCurrentThreadId(), 0, CALLBACK_THREAD), WAVERR_BADFORMAT);
  Profile("wave-open fail");
  WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
  // With the profile line wave-open fail, even an 8-bit mono format fails with a general error.
  EXPECT_EQ(waveOutOpen(&wave, 0, &mono, GetCurrentThreadId(), 0, CALLBACK_THREAD), MMSYSERR_ERROR);
  Profile("wave-devices 0");
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
}

}  // namespace
