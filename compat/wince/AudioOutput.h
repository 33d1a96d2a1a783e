// The host's audio output behind the wave device when the profile says
// "audio play": SDL audio, which pulls bytes from the wave device.
#pragma once

#include "compat/wince/WaveOut.h"

namespace device {

bool StartAudioOutput(const WAVEFORMATEX& format);
void StopAudioOutput();

}  // namespace device
