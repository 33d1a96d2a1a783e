// Packed corners become draw data: each frame's corner sequence is decoded
// group by group (lists, strips, fans) into a plain triangle list.
#include <cmath>

#include "engine3d/MeshObjectX.h"
#include "engine3d/NormalTable.h"

namespace {

MeshVertex DecodeCorner(const MeshObject& mesh, const MeshFrame& frame, int32_t p, uint32_t packedColour) {
  const PackedCorner& corner = frame.corners[p];
  MeshVertex v{};
  float position[3];
  frame.CornerPosition(corner, position);
  v.x = position[0];
  v.y = position[1];
  v.z = position[2];
  const float* n = NormalTable[corner.normalIndex];
  const float* t = NormalTable[corner.tangentIndex];
  const float* b = NormalTable[corner.binormalIndex];
  v.nx = n[0], v.ny = n[1], v.nz = n[2];
  v.tx = t[0], v.ty = t[1], v.tz = t[2];
  v.bx = b[0], v.by = b[1], v.bz = b[2];
  v.packedColour = packedColour;
  v.colourIndex = corner.colourIndex;
  ColourChannels(packedColour, v.red, v.green, v.blue);
  v.u = p < mesh.textureU.Count() ? mesh.textureU[p] : 0.0f;
  v.v = p < mesh.textureV.Count() ? -mesh.textureV[p] : 0.0f;
  return v;
}

}  // namespace

int64_t DrawVertexCount(const MeshObject& mesh, const MeshFrame& frame) {
  int64_t triangles = 0;
  uint32_t kind = kGroupList;
  int32_t inGroup = 0;
  auto closeGroup = [&] {
    triangles += kind == kGroupList ? inGroup / 3 : (inGroup > 2 ? inGroup - 2 : 0);
    inGroup = 0;
  };
  for (const PackedCorner& corner : frame.corners) {
    const uint32_t value = mesh.palette[corner.colourIndex];
    if (IsSpecialColour(value)) {
      closeGroup();
      kind = value;
    } else {
      ++inGroup;
    }
  }
  closeGroup();
  return 3 * triangles;
}

namespace {

void BuildFrame(const MeshObject& mesh, MeshFrame& frame) {
  const int32_t count = frame.corners.Count();
  frame.drawVertices.Clear();
  // One allocation of the final size: a list that grows step by step while
  // it fills copies itself over and over on large meshes.
  // At most three per corner, so within int32 for any corner count.
  frame.drawVertices.Reserve(static_cast<int32_t>(DrawVertexCount(mesh, frame)));
  uint32_t kind = kGroupList;
  MeshVertex window[3];
  int filled = 0;
  bool parity = false;
  for (int32_t p = 0; p < count; ++p) {
    const uint32_t value = mesh.palette[frame.corners[p].colourIndex];
    if (IsSpecialColour(value)) {
      kind = value;
      filled = 0;
      parity = false;
      continue;
    }
    window[filled++] = DecodeCorner(mesh, frame, p, value);
    if (filled < 3) continue;
    for (const MeshVertex& v : window) frame.drawVertices.Append(v);
    if (kind == kGroupList) {
      filled = 0;
    } else if (kind == kGroupStrip) {
      // Alternate the winding as GL triangle strips do.
      if (!parity)
        window[0] = window[2];
      else
        window[1] = window[2];
      parity = !parity;
      filled = 2;
    } else {
      // Fans hold on to their first vertex.
      window[1] = window[2];
      filled = 2;
    }
  }
}

}  // namespace

void MeshObjectX::Build() {
  if (frames.Empty()) return;
  for (MeshFrame& frame : frames) BuildFrame(*this, frame);
  workingVertices.Clear();
  workingVertices.Reserve(frames[0].drawVertices.Count());
  for (const MeshVertex& v : frames[0].drawVertices) workingVertices.Append(v);
  coloured = 0;
  for (uint32_t entry : palette)
    if (!IsSpecialColour(entry) && entry != 0x00FFFFFFu) coloured = 1;
}

void MeshObject::ComputeBounds() {
  for (MeshFrame& frame : frames) {
    float centre[3] = {0, 0, 0};
    const int32_t count = frame.drawVertices.Count();
    for (const MeshVertex& v : frame.drawVertices) {
      centre[0] += v.x;
      centre[1] += v.y;
      centre[2] += v.z;
    }
    if (count > 0)
      for (float& c : centre) c /= static_cast<float>(count);
    float radius = 0;
    for (const MeshVertex& v : frame.drawVertices) {
      const float dx = v.x - centre[0], dy = v.y - centre[1], dz = v.z - centre[2];
      const float squared = dx * dx + dy * dy + dz * dz;
      const float distance = squared > 0.0000001f ? std::sqrt(squared) : 0.0f;
      if (distance > radius) radius = distance;
    }
    frame.radius = radius;
    for (int axis = 0; axis < 3; ++axis) frame.centre[axis] = centre[axis];
  }
}
