// The settings the program entry writes before start-up and the runtime reads
// afterwards. There is no configuration file.
#pragma once

#include <cstdint>

struct StartSettings {
  int32_t screenWidth;
  int32_t screenHeight;
  int32_t debug;
  int32_t fullScreen;
  int32_t frameLimit;
  int32_t inputGrab;
};

extern StartSettings gStartSettings;
