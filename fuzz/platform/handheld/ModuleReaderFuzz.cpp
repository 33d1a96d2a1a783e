// The module reader over any file, and a second of stereo audio from every
// module it takes: neither may read outside the module's data.
#include "fuzz/platform/handheld/DeviceFile.h"
#include "platform/handheld/sound/ModChannel.h"
#include "platform/handheld/sound/ModuleSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ModuleSound module;
  if (!module.ReadFile(WriteInputFile(data, size))) return 0;
  module.SetLoop(size & 1);
  ModChannel channel;
  channel.StartSong(module, 64, 22050);
  int32_t left = 0, right = 0;
  for (int n = 0; n < 22050 && channel.IsPlaying(); ++n) channel.MixSample(left, right, true);
  return 0;
}
