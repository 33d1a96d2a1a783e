// Shadows on the handheld: its GL has no stencil, so the shadow pass is only
// a remembered mode and shadow volumes are never built or drawn.
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"

void Rainbows3D::SetShadowPass(int32_t mode) {
  const uint8_t modeByte = static_cast<uint8_t>(mode);
  if (modeByte != shadowPassMode) shadowPassMode = modeByte;
}

void MeshObjectX::BuildAdjacency() {}

void MeshObjectX::ComputeFacing(const MeshVertex*, const float[3]) {}

void MeshObjectX::DrawShadowVolume(const MeshVertex*, const float[3], bool) const {}

void Rainbows3D::DrawShadowVolume(MeshObjectX&, const MeshFrame&, Vector3f) {}
