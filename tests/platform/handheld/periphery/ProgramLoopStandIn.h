// The program's start-up and present call, as far as the keyboard, the
// dialogs and the library binding need them, for tests on the emulated
// device. Each present shows the back buffer through the application object
// (which starts the next frame from the background), keeps a copy of the
// frame it showed, and then plays the next scripted device action: the pen
// moves one step per frame, as a user's would.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/BuildSettings.h"

namespace standin {

// Thrown by the present call when the script is used up, so that a keyboard
// that never returns ends the test instead of hanging it.
struct ScriptUsedUp {};

struct ProgramLoop {
  std::deque<std::string> script;          // device actions, one per frame
  std::vector<std::vector<uint16_t>> frames;  // back buffers as presented
  Number frameTimer = 1;                   // what FrameTimer answers
};

ProgramLoop& Loop();

}  // namespace standin
