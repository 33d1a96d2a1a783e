// What the program's start-up and present call give the commands, stood in
// for: the application pointer (null unless a test makes an application),
// a present call that records the frame it ends, and an idle wait that
// sleeps its 30 ms, so that the device's timed actions run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handheld/commands/RuntimeLinks.h"

namespace standin {

struct Presented {
  uint16_t firstPixel;  // the back buffer's pixel (0, 0) as the frame ended
  int16_t alphaLevel;
};

extern std::vector<Presented> presented;
extern int idleCalls;

void Forget();

}  // namespace standin
