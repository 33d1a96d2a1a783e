// The mesh records shared by the whole 3D engine: the float vertex, the
// packed corner of a frame, and the special palette values that mark the
// start of a triangle group.
#pragma once

#include <cstdint>

// Palette values from kFirstSpecialColour up are never colours. Three of them
// are group codes: a corner whose palette value is one is a marker that
// starts a new group of that kind. kFirstSpecialColour itself names no kind;
// it is treated as a marker that starts a fan-like group everywhere.
inline constexpr uint32_t kFirstSpecialColour = 0xFFFFFFFCu;
inline constexpr uint32_t kGroupFan = 0xFFFFFFFDu;    // -3
inline constexpr uint32_t kGroupStrip = 0xFFFFFFFEu;  // -2
inline constexpr uint32_t kGroupList = 0xFFFFFFFFu;   // -1

constexpr bool IsSpecialColour(uint32_t packedColour) { return packedColour >= kFirstSpecialColour; }

// One float vertex: source vertex (input of quantising), draw vertex (one
// corner of a triangle in a frame's draw list; its size is the stride of the
// GL vertex arrays) and working vertex.
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;  // draw vertices hold v negated
  // Bump mapping: the tangent-space light direction as value * 0.5 + 0.5,
  // used as a vertex colour.
  float lightX, lightY, lightZ;
  float tx, ty, tz;  // tangent
  // Binormal; cel shading reuses bx (the clamped light term) and by (the
  // colour's ramp row) as ramp texture coordinates.
  float bx, by, bz;
  uint32_t packedColour;  // red bits 0-7, green 8-15, blue 16-23, or special
  uint8_t colourIndex;    // palette position
  float red, green, blue; // channel / 255, or 1, 1, 1 for a special value
};

// One corner of a frame's corner sequence. The three indices name entries
// of the NormalTable; colourIndex is a palette position.
struct PackedCorner {
  uint8_t x, y, z;
  uint8_t normalIndex, tangentIndex, binormalIndex;
  uint8_t colourIndex;
};

// Channels of a packed colour as 0..1 floats; white for a special value.
inline void ColourChannels(uint32_t packedColour, float& red, float& green, float& blue) {
  if (IsSpecialColour(packedColour)) {
    red = green = blue = 1.0f;
    return;
  }
  red = static_cast<float>(packedColour & 255) / 255.0f;
  green = static_cast<float>((packedColour >> 8) & 255) / 255.0f;
  blue = static_cast<float>((packedColour >> 16) & 255) / 255.0f;
}
