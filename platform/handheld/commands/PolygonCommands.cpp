// Textured 2D polygons through the screen object over the software GL. The
// software GL's viewport may still be a 3D pass's, so a polygon starts from
// the whole screen; its vertices are always white, the texture's own colours.
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace {
constexpr PackedColour kWhiteVertex = 0xFFFFFF;
}  // namespace

void BeginPolygonCommand(Number slot) {
  gScreen->SetViewport(0, 0, gDisplay.width, gDisplay.height);
  gScreen->BeginPolygon(ToInt(slot));
}

void AddPolygonVertexCommand(Number x, Number y, Number textureX, Number textureY) {
  gScreen->AddPolygonVertex(ToInt(x), ToInt(y), static_cast<float>(textureX), static_cast<float>(textureY),
                            kWhiteVertex);
}

void EndPolygonCommand() { gScreen->EndPolygon(); }
