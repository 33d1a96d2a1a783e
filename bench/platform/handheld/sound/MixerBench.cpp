// The handheld mixer against real time. "x_real_time" is seconds of sound
// mixed per second of work: the device needs 1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/sound/ModChannel.h"
#include "platform/handheld/sound/ModuleSound.h"
#include "platform/handheld/sound/SampleSound.h"
#include "platform/handheld/sound/WaveMixer.h"

namespace {

constexpr uint32_t kRate = 22050;

const std::string& DeviceRoot() {
  static const std::string root = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp ? tmp : "/tmp") + "/mixer-bench-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    return folder;
  }();
  return root;
}

// A fresh headless device whose files live in a private folder.
void FreshDevice() {
  device::Reset();
  device::Configure("root " + DeviceRoot());
}

const char16_t* WriteFile(const std::vector<uint8_t>& bytes) {
  std::ofstream(DeviceRoot() + "/file", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return u"\\file";
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An 8-bit mono WAV of a sawtooth.
std::vector<uint8_t> Wave(uint32_t rate, uint32_t samples) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(b, 16);
  b.insert(b.end(), {1, 0, 1, 0});
  Put32(b, rate);
  Put32(b, rate);
  b.insert(b.end(), {1, 0, 8, 0, 'd', 'a', 't', 'a'});
  Put32(b, samples);
  for (uint32_t i = 0; i < samples; ++i) b.push_back(static_cast<uint8_t>(i * 3));
  return b;
}

// A looped module with a note on each of its four tracks every row,
// arpeggio, vibrato and slides among them.
std::vector<uint8_t> FourTrackModule() {
  std::vector<uint8_t> m(1148, 0);
  const uint16_t words = 2000;
  for (int s = 1; s <= 4; ++s) {
    uint8_t* record = &m[20 + 32 * (s - 1)];
    record[22] = words >> 8, record[23] = words & 0xFF, record[25] = 48, record[29] = 100;
  }
  m[1012] = 1;
  const uint8_t effects[4][2] = {{0x0, 0x37}, {0x4, 0x46}, {0xA, 0x01}, {0x1, 0x02}};
  const uint16_t periods[4] = {428, 360, 285, 214};
  for (int row = 0; row < 64; ++row)
    for (int t = 0; t < 4; ++t) {
      const uint16_t period = periods[(row + t) % 4];
      m.insert(m.end(), {static_cast<uint8_t>(period >> 8), static_cast<uint8_t>(period),
                         static_cast<uint8_t>(((t + 1) << 4) | effects[t][0]), effects[t][1]});
    }
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < words * 2; ++i) m.push_back(static_cast<uint8_t>(i * (s + 2)));
  return m;
}

// Eight effects (at several rates, looped) and two modules, mixed a buffer
// at a time as the mixing thread does.
void TenChannelsStereo(benchmark::State& state) {
  FreshDevice();
  WaveMixer mixer;
  if (!mixer.Open(kRate, 1)) return state.SkipWithError("no wave device");
  std::vector<SampleSound> sounds(8);
  const uint32_t rates[8] = {11025, 22050, 44100, 16000, 8000, 22050, 32000, 48000};
  for (int i = 0; i < 8; ++i) {
    sounds[i].ReadWaveFile(WriteFile(Wave(rates[i], 30000)));
    sounds[i].SetLoop(1);
    mixer.PlayEffect(sounds[i]);
  }
  ModuleSound module;
  module.ReadFile(WriteFile(FourTrackModule()));
  module.SetLoop(1);
  mixer.PlayModule(module);
  mixer.PlayModule(module);
  if (mixer.PlayingEffectCount() != 8 || mixer.PlayingModuleCount() != 2)
    return state.SkipWithError("channels did not start");
  // No header is completed here, so the mixing thread stays idle.
  std::vector<uint8_t> buffer(mixer.SamplesPerBuffer() * 2);
  for (auto _ : state) {
    mixer.MixBlock(buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * mixer.SamplesPerBuffer() / kRate, benchmark::Counter::kIsRate);
  mixer.Close();
}
BENCHMARK(TenChannelsStereo);

// One second of the four-track module on its own channel.
void ModuleSecond(benchmark::State& state) {
  FreshDevice();
  ModuleSound module;
  if (!module.ReadFile(WriteFile(FourTrackModule()))) return state.SkipWithError("module refused");
  module.SetLoop(1);
  ModChannel channel;
  channel.StartSong(module, 64, kRate);
  for (auto _ : state) {
    int32_t left = 0, right = 0;
    for (uint32_t n = 0; n < kRate; ++n) channel.MixSample(left, right, true);
    benchmark::DoNotOptimize(left + right);
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ModuleSecond)->Unit(benchmark::kMillisecond);

}  // namespace
