// A mixing channel of the handheld mixer: volumes and the play state shared
// by the module and effect channels. A channel plays while it is neither
// paused nor stopped, and is free when it is stopped and not paused.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFullVolume = 64;

class Channel {
 public:
  // volume = v (at most 64); effective = master x volume >> 6. Module
  // channels also rescale their tracks.
  virtual void SetVolume(uint32_t volume);
  uint32_t Volume() const { return volume_; }
  uint32_t EffectiveVolume() const { return effective_; }
  // Takes a new master volume and recomputes the effective volume.
  void SetMasterVolume(uint32_t master);

  void SetLoop(uint8_t loop) { loop_ = loop; }
  uint8_t Loop() const { return loop_; }

  void Start() { paused_ = 0, stopped_ = 0; }
  // A stopped channel is free even when it was paused: it could otherwise
  // never be resumed nor taken again.
  void Stop() { stopped_ = 1, paused_ = 0; }
  void Pause() {
    if (!stopped_) paused_ = 1;
  }
  void Resume() {
    if (!stopped_) paused_ = 0;
  }
  bool IsPlaying() const { return !paused_ && !stopped_; }
  bool IsFree() const { return stopped_ && !paused_; }

 protected:
  // Channels live inside the mixer and are never deleted through this type.
  ~Channel() = default;

  uint32_t volume_ = 0;
  uint32_t master_ = 0;
  uint32_t effective_ = 0;
  uint8_t loop_ = 0;
  uint8_t paused_ = 0;
  uint8_t stopped_ = 1;
};
