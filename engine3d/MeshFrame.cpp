/*
 * Copies a frame list by list and turns packed corners back into mesh-space positions. Copying
 * clears and refills the destination's lists. The offset and scale go with the copy, because a
 * corner's bytes mean nothing without them.
 */
#include "engine3d/MeshFrame.h"

MeshFrame& MeshFrame::Assign(const MeshFrame& other) {
  // Without this guard, the Clear calls below would empty the source before anything was copied
  // from it.
  if (this == &other) return *this;
  sourceVertices.Clear();
  drawVertices.Clear();
  corners.Clear();
  // Reserving the other frame's counts first lets each list be filled without growing again during
  // the appends.
  sourceVertices.Reserve(other.sourceVertices.Count());
  drawVertices.Reserve(other.drawVertices.Count());
  corners.Reserve(other.corners.Count());
  for (const MeshVertex& vertex : other.sourceVertices) sourceVertices.Append(vertex);
  for (const MeshVertex& vertex : other.drawVertices) drawVertices.Append(vertex);
  for (const PackedCorner& corner : other.corners) corners.Append(corner);
  // Radius and centre are left as they were; ComputeBounds sets them.
  for (int axis = 0; axis < 3; ++axis) {
    offset[axis] = other.offset[axis];
    scale[axis] = other.scale[axis];
  }
  return *this;
}

void MeshFrame::CornerPosition(const PackedCorner& corner, float out[3]) const {
  const uint8_t bytes[3] = {corner.x, corner.y, corner.z};
  // Example: byte 200 with offset 128 and scale 0.5 decodes to (200 - 128) * 0.5 = 36.
  for (int axis = 0; axis < 3; ++axis)
    out[axis] = (static_cast<float>(bytes[axis]) - offset[axis]) * scale[axis];
}
