// The WAV reader over any file: it reads or refuses, never touching memory
// outside what it read.
#include "fuzz/platform/handheld/DeviceFile.h"
#include "platform/handheld/sound/SampleSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SampleSound sound;
  if (!sound.ReadWaveFile(WriteInputFile(data, size))) return 0;
  // Touch every sample the mixer may read.
  volatile uint32_t sum = 0;
  for (uint32_t i = 0; i < sound.Length(); ++i) sum = sum + sound.Data()[i];
  return 0;
}
