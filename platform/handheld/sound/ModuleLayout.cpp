/*
 * Reads a module image laid out as ModuleLayout.h describes. ModuleFitsIn checks that the image's
 * size covers the header, every pattern the played orders name, and each sample's data.
 */
#include "platform/handheld/sound/ModuleLayout.h"

#include <algorithm>

using namespace module_layout;

ModuleSampleRecord SampleRecordOf(const uint8_t* module, int sample) {
  // Record 1 starts at byte 20. Its length is at +22, finetune at +24, volume at +25, loop start
  // at +26 and loop length at +28.
  const uint8_t* record = module + kSampleRecords + kSampleRecordBytes * (sample - 1);
  return {BigEndian16(record + 22), record[24], record[25], BigEndian16(record + 26), BigEndian16(record + 28)};
}

uint32_t ModuleSongLength(const uint8_t* module) {
  return std::clamp<uint32_t>(module[kSongLength], 1, kMaxOrders);
}

uint32_t ModulePatternCount(const uint8_t* module) {
  const uint8_t* orders = module + kOrders;
  return *std::max_element(orders, orders + ModuleSongLength(module)) + 1u;
}

bool ModuleFitsIn(const uint8_t* module, size_t size) {
  // The header must be present before its orders and records are read.
  if (size < kPatterns) return false;
  // One played order naming pattern 0 needs 1148 + 1024 = 2172 bytes before the sample data.
  uint64_t needed = kPatterns + uint64_t{kPatternBytes} * ModulePatternCount(module);
  for (int s = 1; s <= kSampleCount; ++s) needed += uint64_t{SampleRecordOf(module, s).words} * 2;
  return needed <= size;
}
