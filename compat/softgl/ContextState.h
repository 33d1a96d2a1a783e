// What the kit keeps per context, shared by the context calls and the GL
// entry points.
#pragma once

#include <cstdint>
#include <vector>

#include "compat/softgl/MesaBackend.h"
#include "compat/softgl/QuietSwitches.h"

namespace softgl {

struct Context {
  mesa::Surface* surface = nullptr;
  // The back buffer holds CPU drawing that GL's colour buffer lacks.
  bool cpuDrewSinceLoad = true;
  // GL's colour buffer holds drawing the back buffer lacks.
  bool glDrewSinceFinish = false;
  // A depth clear not yet made. Clears wait for the next drawing, so that
  // one Mesa pass takes in the CPU's pixels, clears and draws; a new depth
  // buffer starts undefined and is cleared the same way.
  bool depthClearPending = true;
  unsigned boundTexture = 0;
  // The largest texture name Mesa has given out: the test seam counts live
  // names up to it.
  unsigned highestTextureName = 0;
  QuietSwitches quietSwitches;
  // Room to turn one texture image upside down, made once with the context.
  std::vector<std::uint16_t> textureScratch;
};

// Null while no context is current; every GL call then does nothing.
extern Context* current;

// Before GL draws into the colour buffer: takes in the back buffer when the
// CPU drew since GL last did, and makes a pending depth clear.
void BeforeGlDrawing(Context& context);

// Puts GL's drawing into the back buffer when there is any it lacks.
void FinishGlDrawing(Context& context);

}  // namespace softgl
