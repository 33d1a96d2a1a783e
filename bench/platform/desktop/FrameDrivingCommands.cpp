#include "bench/platform/desktop/FrameDrivingCommands.h"

#include <utility>

#include "game/PondleGame.h"

namespace {
// An interval far below the clock's millisecond: the limiter only waits for
// the next tick.
constexpr Number kLiftedFrameLimit = 1000000;
}  // namespace

void FrameDrivingCommands::PresentFrame() {
  run_.PresentFrame();
  if (afterPresent) afterPresent();
}

void FrameDrivingCommands::SetFrameLimit(Number /*fps*/) { run_.SetFrameLimit(kLiftedFrameLimit); }

Number FrameDrivingCommands::KeyDown(Number scanCode) {
  if (scanCode != kActionScanCode) return run_.KeyDown(scanCode);
  actionHeld_ = !actionHeld_;
  return actionHeld_ ? 1 : 0;
}

Number FrameDrivingCommands::QueryMouse(Number index) {
  return index == 3 ? 0 : run_.QueryMouse(index);  // the action comes from the key alone
}

void FrameDrivingCommands::LoadSoundFile(StringValue name, Number slot, Number count) {
  run_.LoadSoundFile(std::move(name), slot, count);
}
