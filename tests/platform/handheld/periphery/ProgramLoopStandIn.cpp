/*
 * Stands in for the program loop's globals and calls. FrameTimer answers the loop's scripted
 * timer. PresentFrame copies the back buffer into frames, shows it through the application object
 * when one exists, then plays and removes one scripted action. IdleUntilInput returns at once.
 */
#include "tests/platform/handheld/periphery/ProgramLoopStandIn.h"

#include <gtest/gtest.h>

#include "compat/wince/DeviceControl.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"

HandheldApp* gHandheldApp = nullptr;
uint8_t Used3DFlag = 0;

namespace standin {

ProgramLoop& Loop() {
  static ProgramLoop loop;
  return loop;
}

}  // namespace standin

Number FrameTimer() { return standin::Loop().frameTimer; }

void PresentFrame() {
  standin::ProgramLoop& loop = standin::Loop();
  const size_t pixels = static_cast<size_t>(gDisplay.width) * gDisplay.height;
  loop.frames.emplace_back(gDisplay.backBuffer, gDisplay.backBuffer + pixels);
  if (gHandheldApp != nullptr) gHandheldApp->PresentBackBuffer();
  // The frame is recorded before this check, so the last frame before the script runs out is still
  // kept.
  if (loop.script.empty()) throw standin::ScriptUsedUp{};
  std::string error;
  EXPECT_TRUE(device::RunAction(loop.script.front(), &error)) << error;
  loop.script.pop_front();
}

void IdleUntilInput() {}
