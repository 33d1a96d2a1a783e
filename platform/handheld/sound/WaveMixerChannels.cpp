// Starting, stopping, pausing and mixing the mixer's channels.
#include <algorithm>

#include "platform/handheld/sound/ModuleLayout.h"
#include "platform/handheld/sound/ModuleSound.h"
#include "platform/handheld/sound/SampleSound.h"
#include "platform/handheld/sound/WaveMixer.h"
#include "platform/handheld/sound/WaveMixerLock.h"

namespace {

// True for 2..9 only. Module channels 0 and 1, and anything from 10 up, are rejected, so channel -
// kFirstEffectChannel always indexes within effects_.
bool IsEffectChannel(uint32_t channel) {
  return channel >= WaveMixer::kFirstEffectChannel &&
         channel < WaveMixer::kFirstEffectChannel + WaveMixer::kEffectChannels;
}

// Scales the summed channel values down by 128 and clamps them to a signed byte before adding the
// 128 silence bias. A sum of 300 gives 2, so 130; a sum of 20000 gives 156, clamped to 127, so
// 255.
uint8_t OutputByte(int32_t sum) { return static_cast<uint8_t>(std::clamp(sum >> 7, -128, 127) + 128); }

}  // namespace

uint32_t WaveMixer::PlayEffect(const SampleSound& sample) {
  // A step of 0 would hold the channel for ever, never reaching the end.
  if (!open_ || !sample.Data() || SFXChannel::StepFor(sample.Rate(), rate_) == 0) return kNoChannel;
  Lock lock(*this);
  // The first free channel in index order wins. Index i answers as channel i + 2, and the sample
  // starts at the current master volume.
  for (uint32_t i = 0; i < kEffectChannels; ++i) {
    if (!effects_[i].IsFree()) continue;
    effects_[i].StartSample(sample, master_, rate_);
    return kFirstEffectChannel + i;
  }
  return kNoChannel;
}

void WaveMixer::StopChannel(uint32_t channel) {
  if (!open_ || !IsEffectChannel(channel)) return;
  Lock lock(*this);
  effects_[channel - kFirstEffectChannel].Stop();
}

int WaveMixer::IsPlaying(uint32_t channel) {
  if (!open_ || !IsEffectChannel(channel)) return 0;
  Lock lock(*this);
  return effects_[channel - kFirstEffectChannel].IsPlaying() ? 1 : 0;
}

void WaveMixer::StopEffectsPlaying(const uint8_t* data) {
  if (!open_ || !data) return;
  Lock lock(*this);
  // Matches by data pointer alone, so every effect channel holding this data is stopped, whatever
  // its state.
  for (SFXChannel& effect : effects_)
    if (effect.Data() == data) effect.Stop();
}

uint32_t WaveMixer::PlayModule(const ModuleSound& module) {
  // The layout check runs before the lock, so a module whose data is too short for its header
  // never takes a channel.
  if (!open_ || !module.Data() || !ModuleFitsIn(module.Data(), module.Size())) return kNoChannel;
  Lock lock(*this);
  for (uint32_t i = 0; i < kModuleChannels; ++i) {
    if (!modules_[i].IsFree()) continue;
    modules_[i].StartSong(module, master_, rate_);
    return i;
  }
  return kNoChannel;
}

void WaveMixer::StopModule(uint32_t channel) {
  if (!open_ || channel >= kModuleChannels) return;
  Lock lock(*this);
  modules_[channel].Stop();
}

Channel* WaveMixer::ChannelAt(uint32_t channel) {
  if (!open_) return nullptr;
  if (channel < kModuleChannels) return &modules_[channel];
  if (IsEffectChannel(channel)) return &effects_[channel - kFirstEffectChannel];
  return nullptr;
}

uint32_t WaveMixer::PlayingModuleCount() {
  if (!open_) return 0;
  Lock lock(*this);
  return static_cast<uint32_t>(std::count_if(modules_, modules_ + kModuleChannels,
                                             [](const ModChannel& c) { return c.IsPlaying(); }));
}

uint32_t WaveMixer::PlayingEffectCount() {
  if (!open_) return 0;
  Lock lock(*this);
  return static_cast<uint32_t>(std::count_if(effects_, effects_ + kEffectChannels,
                                             [](const SFXChannel& c) { return c.IsPlaying(); }));
}

void WaveMixer::PauseEffects() {
  if (!open_) return;
  Lock lock(*this);
  for (SFXChannel& effect : effects_) effect.Pause();
}

void WaveMixer::ResumeEffects() {
  if (!open_) return;
  Lock lock(*this);
  for (SFXChannel& effect : effects_) effect.Resume();
}

void WaveMixer::PauseModules() {
  if (!open_) return;
  Lock lock(*this);
  for (ModChannel& module : modules_) module.Pause();
}

void WaveMixer::ResumeModules() {
  if (!open_) return;
  Lock lock(*this);
  for (ModChannel& module : modules_) module.Resume();
}

// The checks run before the lock. The device is paused and the thread suspended while the lock is
// held, and the mixing thread holds that lock for each whole buffer, so it cannot stop partway
// through a mix.
void WaveMixer::PauseDevice() {
  if (!open_ || devicePaused_) return;
  Lock lock(*this);
  waveOutPause(device_);
  SuspendThread(thread_);
  devicePaused_ = true;
}

void WaveMixer::ResumeDevice() {
  if (!open_ || !devicePaused_) return;
  ResumeThread(thread_);
  waveOutRestart(device_);
  devicePaused_ = false;
}

void WaveMixer::SetMasterVolume(uint32_t volume) {
  if (!open_) return;
  Lock lock(*this);
  // Volumes above kFullVolume are cut down to it, and every channel is given the new value.
  master_ = std::min(volume, kFullVolume);
  for (ModChannel& module : modules_) module.SetMasterVolume(master_);
  for (SFXChannel& effect : effects_) effect.SetMasterVolume(master_);
}

// Writes samplesPerBuffer_ bytes in mono and twice that in stereo, interleaved left then right.
// Module channels add to each side themselves, while each effect value goes to both sides; in mono
// the right sum is dropped.
void WaveMixer::MixBlock(uint8_t* out) {
  const bool stereo = stereo_ != 0;
  for (uint32_t n = 0; n < samplesPerBuffer_; ++n) {
    int32_t left = 0, right = 0;
    for (ModChannel& module : modules_)
      if (module.IsPlaying()) module.MixSample(left, right, stereo);
    for (SFXChannel& effect : effects_) {
      if (!effect.IsPlaying()) continue;
      const int32_t value = effect.NextValue();
      left += value;
      right += value;
    }
    *out++ = OutputByte(left);
    if (stereo) *out++ = OutputByte(right);
  }
}
