/*
 * Either setter recomputes the effective volume: master 64 with volume 32 gives 32.
 */
#include "platform/handheld/sound/Channel.h"

#include <algorithm>

void Channel::SetVolume(uint32_t volume) {
  volume_ = std::min(volume, kFullVolume);
  effective_ = master_ * volume_ >> 6;
}

void Channel::SetMasterVolume(uint32_t master) {
  master_ = master;
  SetVolume(volume_);
}
