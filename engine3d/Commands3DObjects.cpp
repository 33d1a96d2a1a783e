/*
 * Forwards the run-time object building commands to gObjectBuilder together with the engine. A
 * build runs BeginObject3D, then AddObjectVertex3D and NewObjectGroup3D calls, then EndObject3D.
 * BeginObject3D and NewObjectGroup3D both ask for kBuildStrip.
 */
#include "engine3d/Commands3DObjects.h"

#include "engine3d/CommandConvert3D.h"
#include "engine3d/DebugDraw.h"
#include "engine3d/ObjectBuilder.h"
#include "engine3d/Rainbows3D.h"

namespace {

float F(Number x) { return static_cast<float>(x); }

}  // namespace

void BeginObject3D(Number slot) { gObjectBuilder.BeginObject(*gEngine3D, ToInt(slot), kBuildStrip); }

void AddObjectVertex3D(Number x, Number y, Number z, Number u, Number v, Number colour) {
  // The colour goes through ColourFromNumber, so -1, -2 and -3 reach the builder as 0xFFFFFFFF,
  // 0xFFFFFFFE and 0xFFFFFFFD.
  gObjectBuilder.AddObjectVertex(*gEngine3D, F(x), F(y), F(z), F(u), F(v),
                                 ColourFromNumber(colour));
}

void NewObjectGroup3D() { gObjectBuilder.NewStripGroup(*gEngine3D, kBuildStrip); }

void EndObject3D() { gObjectBuilder.EndObject(*gEngine3D); }

void DrawAxes3D(Number x, Number y, Number z) { DrawCoordinateAxes(*gEngine3D, F(x), F(y), F(z)); }
