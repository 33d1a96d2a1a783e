// The software GL context over the back buffer: 3D drawing and the screen
// object's polygons land in the same RGB565 pixels as the 2D renderer's.
#include "compat/softgl/SoftGl.h"
#include "platform/handheld/HandheldDisplay.h"

namespace {

softgl::Context* gGlContext = nullptr;

}  // namespace

int CreateSoftwareGlContext(int32_t width, int32_t height, uint16_t* frameBuffer) {
  gGlContext = softgl::CreateContext(width, height, 16, frameBuffer);
  softgl::MakeCurrent(gGlContext, 0);
  return 1;
}

int DestroySoftwareGlContext() {
  if (gGlContext != nullptr) softgl::DeleteContext(gGlContext);
  gGlContext = nullptr;
  return 1;
}
