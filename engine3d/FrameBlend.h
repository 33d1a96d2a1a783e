// The working vertex list of a mesh draw: two animation frames blended, the
// texture offset added and, when the effect light is lit in mesh space, the
// light terms the bump or cel path reads as vertex colours or ramp
// coordinates. No GL: the draw points its arrays at the result.
#pragma once

#include <cstdint>

#include "engine3d/MeshRecords.h"
#include "engine3d/Vector3f.h"

// The effect light as the vertex pass needs it: its place in mesh space,
// its kind (bump or cel; others add no terms) and the mesh's ramp scale.
struct MeshSpaceLight {
  Vector3f position;
  uint8_t kind;
  float rampScale;
};

// working[k] = b[k] + s · (a[k] - b[k]) in position and normal (b[k] whole
// when s is 0), with b[k]'s texture coordinates plus the offset, for k in
// 0..count - 1; light null lights nothing.
void BlendFrames(MeshVertex* working, const MeshVertex* a, const MeshVertex* b, int32_t count,
                 float s, float offsetU, float offsetV, const MeshSpaceLight* light);
