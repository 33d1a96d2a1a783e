// The handheld's sound mixer: drives the waveOut device with 8-bit PCM from
// a mixing thread of its own, which refills each of five output buffers as
// the device hands it back. Two module channels (0, 1) play tracker music and
// eight effect channels (2..9) play samples. Output bytes are unsigned with
// 128 as silence; stereo interleaves left then right.
//
// One lock guards all channel state: the mixing thread holds it for each
// whole buffer, and every call below that reads or changes channels takes it.
// While the mixer is closed, every call except Open, MasterVolume and the
// channel counts does nothing and answers 0 (or kNoChannel).
#pragma once

#include <cstdint>

#include "compat/wince/Windows.h"
#include "platform/handheld/sound/ModChannel.h"
#include "platform/handheld/sound/SFXChannel.h"

class ModuleSound;
class SampleSound;

inline constexpr uint32_t kNoChannel = 0xFFFF;

class WaveMixer {
 public:
  static constexpr uint32_t kModuleChannels = 2;
  static constexpr uint32_t kEffectChannels = 8;
  static constexpr uint32_t kFirstEffectChannel = kModuleChannels;
  static constexpr int kBuffers = 5;

  WaveMixer() = default;
  ~WaveMixer();
  WaveMixer(const WaveMixer&) = delete;
  WaveMixer& operator=(const WaveMixer&) = delete;

  // Opens the device at 11025, 22050 or 44100 Hz (any other rate is taken as
  // 22050), mono or stereo. 1 on success; 0 when already open or when no
  // memory, thread or device can be had.
  int Open(uint32_t rate, uint32_t stereo);
  // Stops the thread, every channel and the device, and frees the buffers.
  // Always 1.
  int Close();
  bool IsOpen() const { return open_; }

  // Starts the sample on the first free effect channel: its number (2..9),
  // or kNoChannel, also for a sample too slow to advance at the open rate.
  uint32_t PlayEffect(const SampleSound& sample);
  void StopChannel(uint32_t channel);
  // 1 while effect channel 2..9 plays, else 0.
  int IsPlaying(uint32_t channel);
  // Stops every effect channel playing this data, so the data can be freed.
  void StopEffectsPlaying(const uint8_t* data);

  // Starts the song on the first free module channel: 0 or 1, or kNoChannel
  // (also for a module whose data does not hold what its header names).
  uint32_t PlayModule(const ModuleSound& module);
  void StopModule(uint32_t channel);

  // 0..1 module channels, 2..9 effect channels, else null.
  Channel* ChannelAt(uint32_t channel);
  static constexpr uint32_t ModuleChannelCount() { return kModuleChannels; }
  static constexpr uint32_t EffectChannelCount() { return kEffectChannels; }
  uint32_t PlayingModuleCount();
  uint32_t PlayingEffectCount();

  void PauseEffects();
  void ResumeEffects();
  void PauseModules();
  void ResumeModules();
  // Holds the device and the mixing thread; the thread is suspended only
  // while the lock is held here, so it never stops inside a buffer.
  void PauseDevice();
  void ResumeDevice();

  // Master volume 0..64 (64 when opened); every channel follows it.
  void SetMasterVolume(uint32_t volume);
  uint32_t MasterVolume() const { return master_; }

  uint32_t OutputRate() const { return rate_; }
  uint32_t SamplesPerBuffer() const { return samplesPerBuffer_; }
  uint32_t Stereo() const { return stereo_; }

  // Mixes one buffer (samples per buffer frames) into `out`. The mixing
  // thread calls it under the lock.
  void MixBlock(uint8_t* out);

 private:
  class Lock;
  static DWORD ThreadMain(LPVOID mixer);
  void Refill(WAVEHDR* header);
  bool OpenDevice();
  void StopThread();
  void ReleaseResources();

  HWAVEOUT device_ = nullptr;
  WAVEFORMATEX format_{};
  WAVEHDR headers_[kBuffers]{};
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  CRITICAL_SECTION lock_{};
  HANDLE stopEvent_ = nullptr;
  HANDLE doneEvent_ = nullptr;
  bool open_ = false;
  bool devicePaused_ = false;
  uint32_t rate_ = 0;
  ModChannel modules_[kModuleChannels];
  SFXChannel effects_[kEffectChannels];
  uint8_t* memory_ = nullptr;
  uint32_t samplesPerBuffer_ = 0;
  uint32_t totalBytes_ = 0;
  uint32_t stereo_ = 0;
  uint32_t master_ = 0;
};
