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
  unsigned boundTexture = 0;
  QuietSwitches quietSwitches;
  // Room to turn one texture image upside down, made once with the context.
  std::vector<std::uint16_t> textureScratch;
};

// Null while no context is current; every GL call then does nothing.
extern Context* current;

// Before GL draws into the colour buffer: takes in the back buffer when the
// CPU drew since GL last did.
void BeforeGlDrawing(Context& context);

// Puts GL's drawing into the back buffer when there is any it lacks.
void FinishGlDrawing(Context& context);

}  // namespace softgl
