// Textured 2D polygons through the screen object over the software GL. The
// software GL's viewport may still be a 3D pass's, so a polygon starts from
// the whole screen; its vertices are always white, the texture's own colours.
//
// A polygon first brings its slot up to date with its sprite, as a 3D pass
// does, so that a game that never enters 3D, or loads a sprite after its
// last 3D pass, draws the sprite as the desktop does. It must happen before
// the vertices: their texture coordinates come from the slot's sizes.
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/SlotTextures.h"
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {
constexpr PackedColour kWhiteVertex = 0xFFFFFF;
}  // namespace

void BeginPolygonCommand(Number slot) {
  const int32_t n = ToInt(slot);
  gScreen->SetViewport(0, 0, gDisplay.width, gDisplay.height);
  LendSlotTexture(n);
  gScreen->BeginPolygon(n);
}

void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY) {
  gScreen->AddPolygonVertex(ToInt(x), ToInt(y), static_cast<float>(textureX), static_cast<float>(textureY),
                            kWhiteVertex);
}

void EndPolygonCommand() { gScreen->EndPolygon(); }
