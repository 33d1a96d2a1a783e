// A whole four-track module file held in memory for the module player, with
// its size (every offset the player reads is checked against it once, when
// the file is read), volume and loop flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/wince/Windows.h"

class ModuleSound {
 public:
  ModuleSound() = default;
  ~ModuleSound();
  ModuleSound(const ModuleSound&) = delete;
  ModuleSound& operator=(const ModuleSound&) = delete;

  // 1 on success; 0 when the file cannot be read or is shorter than its
  // header, patterns and samples need, leaving the record as it was. A buffer
  // the record owned before is kept, since a module channel may still play it.
  int ReadFile(LPCWSTR path);

  void SetVolume(uint32_t volume);
  uint32_t Volume() const { return volume_; }
  void SetLoop(uint8_t loop) { loop_ = loop; }
  uint8_t Loop() const { return loop_; }

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  uint32_t volume_ = 64;
  uint8_t loop_ = 0;
  uint8_t owner_ = 0;
};
