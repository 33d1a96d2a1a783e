// Normal, tangent and binormal indices from the triangles of each frame:
// area-weighted face normals summed per shared corner (per quantised
// position when smooth, per corner otherwise) and texture-space bases.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine3d/MeshObject.h"
#include "engine3d/NormalTable.h"

namespace {

// Running, unnormalised sums for one entry. An entry is one quantised position when smooth,
// otherwise one corner.
struct CornerSums {
  float normal[3] = {0, 0, 0};
  float tangent[3] = {0, 0, 0};
  float binormal[3] = {0, 0, 0};
};

struct WorkingCorner {
  float position[3];
  // v is negated here to match the draw vertices, so the tangent basis agrees with what is
  // rendered.
  float tex[2];  // u and negated v, as drawn
};

void AddTo(float sum[3], const float value[3]) {
  for (int axis = 0; axis < 3; ++axis) sum[axis] += value[axis];
}

// Corners past the end of a texture list read 0 rather than indexing out of range.
float TexCoord(const EngineList<float>& list, int32_t p) { return p < list.Count() ? list[p] : 0.0f; }

// Walks the corner sequence once, collecting triangles into the sums of their entries. A second
// pass then turns each sum into table indices on the corners.
void ComputeFrame(const MeshObject& mesh, MeshFrame& frame, bool normals, bool smooth, bool tangents) {
  const int32_t count = frame.corners.Count();
  std::vector<WorkingCorner> working(static_cast<size_t>(count));
  // Stays -1 for marker corners, which the second pass uses to skip them.
  std::vector<int32_t> entryOf(static_cast<size_t>(count), -1);
  std::vector<CornerSums> entries;
  std::unordered_map<uint32_t, int32_t> entryByKey;

  // Corners before any marker are treated as a triangle list.
  uint32_t kind = kGroupList;
  int32_t window[3] = {0, 0, 0};
  int filled = 0;
  bool parity = false;
  for (int32_t p = 0; p < count; ++p) {
    const PackedCorner& corner = frame.corners[p];
    WorkingCorner& w = working[static_cast<size_t>(p)];
    frame.CornerPosition(corner, w.position);
    w.tex[0] = TexCoord(mesh.textureU, p);
    w.tex[1] = -TexCoord(mesh.textureV, p);

    const uint32_t value = mesh.palette[corner.colourIndex];
    // A marker changes the group kind and restarts the triangle window and the strip parity.
    if (IsSpecialColour(value)) {
      kind = value;
      filled = 0;
      parity = false;
      continue;
    }
    // Smooth keys pack the three position bytes into 24 bits, so that corners sharing a quantised
    // position share one sum. For example, x=1, y=2, z=3 gives 0x030201. Flat keys use the
    // corner's own index, so every corner keeps its own sum.
    const uint32_t key = smooth ? (corner.x | corner.y << 8 | corner.z << 16) : static_cast<uint32_t>(p);
    // A new entry index is taken only the first time a key is seen; later corners with the same
    // key reuse it.
    const auto [it, added] = entryByKey.try_emplace(key, static_cast<int32_t>(entries.size()));
    if (added) entries.emplace_back();
    entryOf[static_cast<size_t>(p)] = it->second;
    window[filled++] = p;
    if (filled < 3) continue;

    // The first triangle of a group gets parity true and the second false, so in a strip every
    // even-numbered triangle is the one negated below.
    parity = !parity;
    const WorkingCorner& c0 = working[static_cast<size_t>(window[0])];
    const WorkingCorner& c1 = working[static_cast<size_t>(window[1])];
    const WorkingCorner& c2 = working[static_cast<size_t>(window[2])];
    CornerSums* sums[3];
    for (int k = 0; k < 3; ++k) sums[k] = &entries[static_cast<size_t>(entryOf[static_cast<size_t>(window[k])])];
    if (normals) {
      // Every second triangle of a strip winds the other way.
      const bool flipped = kind == kGroupStrip && !parity;
      float a[3], b[3], n[3];
      for (int axis = 0; axis < 3; ++axis) {
        a[axis] = c2.position[axis] - c1.position[axis];
        b[axis] = c1.position[axis] - c0.position[axis];
      }
      // The cross product's length is twice the triangle's area, so summing it unnormalised
      // weights larger triangles more.
      n[0] = a[1] * b[2] - a[2] * b[1];
      n[1] = a[2] * b[0] - a[0] * b[2];
      n[2] = a[0] * b[1] - a[1] * b[0];
      if (flipped)
        for (float& c : n) c = -c;
      for (CornerSums* s : sums) AddTo(s->normal, n);
    }
    if (tangents) {
      float tangent[3] = {0, 0, 0}, binormal[3] = {0, 0, 0};
      TriangleTangentBasis(c0.position, c1.position, c2.position, c0.tex, c1.tex, c2.tex, tangent, binormal);
      for (CornerSums* s : sums) {
        AddTo(s->tangent, tangent);
        AddTo(s->binormal, binormal);
      }
    }
    // In a list, each triangle uses three fresh corners.
    if (kind == kGroupList) {
      filled = 0;
      parity = false;
    } else {
      // Strips and fans alike are walked as a sliding window here.
      window[0] = window[1];
      window[1] = window[2];
      filled = 2;
    }
  }

  // A zero sum, for example from only degenerate triangles, maps to index 0 through
  // NearestNormalIndex.
  for (int32_t p = 0; p < count; ++p) {
    const int32_t entry = entryOf[static_cast<size_t>(p)];
    if (entry < 0) continue;  // a marker
    const CornerSums& s = entries[static_cast<size_t>(entry)];
    PackedCorner& corner = frame.corners[p];
    if (normals) corner.normalIndex = static_cast<uint8_t>(NearestNormalIndex(s.normal));
    if (tangents) {
      corner.binormalIndex = static_cast<uint8_t>(NearestNormalIndex(s.binormal));
      corner.tangentIndex = static_cast<uint8_t>(NearestNormalIndex(s.tangent));
    }
  }
}

}  // namespace

// Does nothing when frame 0 has no corners. Parts already marked current are skipped; Build runs
// afterwards so that the draw vertices pick up the new indices.
void MeshObject::ComputeNormals(bool normals, bool smooth, bool tangents) {
  if (frames.Empty() || frames[0].corners.Empty()) return;
  if (normalsValid == 1) normals = false;
  if (tangentsValid == 1) tangents = false;
  if (!normals && !tangents) return;
  normalsValid = 1;
  if (tangents) tangentsValid = 1;
  for (MeshFrame& frame : frames) ComputeFrame(*this, frame, normals, smooth, tangents);
  Build();
}
