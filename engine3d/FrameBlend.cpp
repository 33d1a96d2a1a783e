/*
 * Fills a mesh draw's working vertices. Each one starts as frame B moved toward frame A by s in
 * position and normal. Light terms are added when a light is given, and each vertex then takes B's
 * texture coordinates shifted by the offset.
 */
#include "engine3d/FrameBlend.h"

#include <algorithm>

#include "engine3d/Rainbows3D.h"

namespace {

void BlendVertex(MeshVertex& w, const MeshVertex& a, const MeshVertex& b, float s) {
  // s of 0 copies b whole, tangent, binormal and colour fields included. Any other s writes only
  // position and normal, so the other fields keep what the working vertex already held.
  if (s == 0.0f) {
    w = b;
    return;
  }
  w.x = b.x + s * (a.x - b.x);
  w.y = b.y + s * (a.y - b.y);
  w.z = b.z + s * (a.z - b.z);
  w.nx = b.nx + s * (a.nx - b.nx);
  w.ny = b.ny + s * (a.ny - b.ny);
  w.nz = b.nz + s * (a.nz - b.nz);
}

// The bump path's tangent-space light direction, or the cel path's ramp
// coordinates; the tangent frame comes from frame B, which blending leaves
// untouched.
void LightVertex(MeshVertex& w, const MeshVertex& b, const MeshSpaceLight& light) {
  const Vector3f position{w.x, w.y, w.z};
  const Vector3f normal{w.nx, w.ny, w.nz};
  const Vector3f toLight = EngineNormalise(light.position - position);
  if (light.kind == kEffectBump) {
    // Each dot product in -1..1 maps to a 0..1 colour channel; for example -1 gives 0 and 0 gives
    // 0.5.
    w.lightX = Dot({b.tx, b.ty, b.tz}, toLight) * 0.5f + 0.5f;
    w.lightY = Dot({b.bx, b.by, b.bz}, toLight) * 0.5f + 0.5f;
    w.lightZ = Dot(normal, toLight) * 0.5f + 0.5f;
  } else if (light.kind == kEffectCel) {
    // The cel ramp coordinates go in bx and by. by is the centre of the colour's palette row:
    // colourIndex 2 with rampScale 0.25 gives 2.5 × 0.25 = 0.625. bx is kept within 0.05..0.95.
    w.by = (static_cast<float>(w.colourIndex) + 0.5f) * light.rampScale;
    w.bx = std::clamp(Dot(toLight, EngineNormalise(position - normal)), 0.05f, 0.95f);
  }
}

}  // namespace

void BlendFrames(MeshVertex* working, const MeshVertex* a, const MeshVertex* b, int32_t count,
                 float s, float offsetU, float offsetV, const MeshSpaceLight* light) {
  for (int32_t k = 0; k < count; ++k) {
    MeshVertex& w = working[k];
    BlendVertex(w, a[k], b[k], s);
    if (light != nullptr) LightVertex(w, b[k], *light);
    w.u = b[k].u + offsetU;
    w.v = b[k].v + offsetV;
  }
}
