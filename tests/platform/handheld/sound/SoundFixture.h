// A fresh emulated handheld per test, with a private device root for the
// files a test writes and a virtual clock (so the mixer's settling sleeps
// stay short), plus the byte-level helpers the sound tests share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "tests/platform/handheld/DeviceRootFixture.h"

using Bytes = std::vector<uint8_t>;

class SoundTest : public DeviceRootTest {
 protected:
  SoundTest() : DeviceRootTest("clock virtual\n") {}

  // Writes a file under the device root and answers its device path.
  std::u16string WriteDeviceFile(const std::string& name, const Bytes& bytes) const {
    WriteHostFile("\\" + name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return u"\\" + std::u16string(name.begin(), name.end());
  }

  // Plays queued headers until at least `count` bytes were captured (the
  // mixing thread refills them as they come back).
  static Bytes Capture(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (device::CapturedAudio().size() < count && std::chrono::steady_clock::now() < deadline)
      if (!device::CompleteNextWaveHeader()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Bytes captured = device::CapturedAudio();
    EXPECT_GE(captured.size(), count) << "the mixing thread stopped refilling";
    return captured;
  }


 public:
  // WAV files written byte by byte.
  static void Put16(Bytes& bytes, uint16_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  static void Put32(Bytes& bytes, uint32_t v) {
    bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  static void PutChunk(Bytes& bytes, const char* id, const Bytes& payload, uint32_t declaredSize) {
    bytes.insert(bytes.end(), id, id + 4);
    Put32(bytes, declaredSize);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
  }
  static Bytes FormatBytes(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, static_cast<uint16_t>(channels * bits / 8));
    Put16(f, bits);
    return f;
  }
  // "RIFF" size "WAVE", then the "fmt " chunk and the "data" chunk.
  static Bytes Wave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data) {
    Bytes wave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    PutChunk(wave, "fmt ", FormatBytes(channels, rate, bits), 16);
    PutChunk(wave, "data", data, static_cast<uint32_t>(data.size()));
    return wave;
  }
};
