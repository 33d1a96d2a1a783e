// Float source vertices become packed corners: per frame and axis the
// coordinates are mapped onto 0..255 by an offset and a scale, normals onto
// the nearest NormalTable entry, colours onto palette positions.
#include <cmath>
#include <cstdint>

#include "engine3d/MeshObject.h"
#include "engine3d/NormalTable.h"

namespace {

// The palette is addressed by one byte, so it never grows beyond 256
// entries, and colours always leave room for the special values that are
// not in it yet, so that no group code is ever lost.
constexpr int32_t kPaletteLimit = 256;

int32_t MissingSpecialValues(const EngineList<uint32_t>& palette) {
  int32_t missing = 0;
  for (uint32_t special : {kFirstSpecialColour, kGroupFan, kGroupStrip, kGroupList}) {
    bool present = false;
    for (uint32_t value : palette) present = present || value == special;
    if (!present) ++missing;
  }
  return missing;
}

// The existing colour closest in RGB to a colour that finds no room.
int32_t NearestColourIndex(const EngineList<uint32_t>& palette, uint32_t colour) {
  int32_t best = -1;
  int32_t bestDistance = 0;
  for (int32_t i = 0; i < palette.Count(); ++i) {
    const uint32_t entry = palette[i];
    if (IsSpecialColour(entry)) continue;
    int32_t distance = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t d = static_cast<int32_t>((entry >> shift) & 255) - static_cast<int32_t>((colour >> shift) & 255);
      distance += d * d;
    }
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best < 0 ? 0 : best;
}

// Position of a value in the palette, appending it on first use.
uint8_t PaletteIndex(EngineList<uint32_t>& palette, uint32_t value) {
  for (int32_t i = 0; i < palette.Count(); ++i)
    if (palette[i] == value) return static_cast<uint8_t>(i);
  const int32_t reserved = IsSpecialColour(value) ? 0 : MissingSpecialValues(palette);
  if (palette.Count() + reserved < kPaletteLimit) {
    palette.Append(value);
    return static_cast<uint8_t>(palette.Count() - 1);
  }
  return static_cast<uint8_t>(NearestColourIndex(palette, value));
}

// q truncated toward zero into a byte; 255 and above (and +inf) give 255,
// anything not above 0 (NaN included) gives 0.
uint8_t QuantisedByte(float q) {
  if (q >= 255.0f) return 255;
  if (q > 0.0f) return static_cast<uint8_t>(q);
  return 0;
}

void QuantiseFrame(MeshObject& mesh, MeshFrame& frame, bool firstFrame) {
  frame.corners.Clear();
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  bool seen[3] = {false, false, false};
  for (const MeshVertex& s : frame.sourceVertices) {
    if (IsSpecialColour(s.packedColour)) continue;
    const float c[3] = {s.x, s.y, s.z};
    for (int axis = 0; axis < 3; ++axis) {
      // A non-finite coordinate would make every byte of its axis garbage.
      if (!std::isfinite(c[axis])) continue;
      if (!seen[axis] || c[axis] < low[axis]) low[axis] = c[axis];
      if (!seen[axis] || c[axis] > high[axis]) high[axis] = c[axis];
      seen[axis] = true;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    float scale = (high[axis] - low[axis]) / 255.0f;
    if (scale == 0.0f) scale = 1.0f;
    frame.scale[axis] = scale;
    frame.offset[axis] = -low[axis] / scale;
  }

  frame.corners.Reserve(frame.sourceVertices.Count());
  for (const MeshVertex& s : frame.sourceVertices) {
    PackedCorner corner{};
    corner.colourIndex = PaletteIndex(mesh.palette, s.packedColour);
    if (!IsSpecialColour(s.packedColour)) {
      const float normal[3] = {s.nx, s.ny, s.nz};
      corner.normalIndex = static_cast<uint8_t>(NearestNormalIndex(normal));
      corner.x = QuantisedByte(s.x / frame.scale[0] + frame.offset[0]);
      corner.y = QuantisedByte(s.y / frame.scale[1] + frame.offset[1]);
      corner.z = QuantisedByte(s.z / frame.scale[2] + frame.offset[2]);
    }
    if (firstFrame) {
      // Markers too, so that the lists line up with corner positions.
      mesh.textureU.Append(s.u);
      mesh.textureV.Append(s.v);
    }
    frame.corners.Append(corner);
  }
  frame.sourceVertices.Clear();
}

}  // namespace

void MeshObject::QuantiseFrames() {
  textureU.Free();
  textureV.Free();
  if (!frames.Empty()) {
    textureU.Reserve(frames[0].sourceVertices.Count());
    textureV.Reserve(frames[0].sourceVertices.Count());
  }
  for (int32_t f = 0; f < frames.Count(); ++f) QuantiseFrame(*this, frames[f], f == 0);
  normalsValid = 0;
  tangentsValid = 0;
}

bool MeshObject::QuantisationFinite() const {
  for (const MeshFrame& frame : frames)
    for (int axis = 0; axis < 3; ++axis)
      if (!std::isfinite(frame.offset[axis]) || !std::isfinite(frame.scale[axis])) return false;
  return true;
}
