// The transform stack that places the next object drawn: 16 levels, each a
// translation, up to 16 rotations and a scale. Pure arithmetic; the engine
// multiplies the result into the GL matrix.
#pragma once

#include <cstdint>

#include "engine3d/Matrix4f.h"
#include "engine3d/Vector3f.h"

inline constexpr int32_t kTransformLevels = 16;
inline constexpr int32_t kRotationsPerLevel = 16;

struct LevelRotation {
  float angle;  // degrees
  Vector3f axis;
};

struct TransformEntry {
  int32_t rotationCount;
  LevelRotation rotations[kRotationsPerLevel];
  Vector3f scale;
  Vector3f translation;
};

// Rotation count 0, scale (1, 1, 1), translation (0, 0, 0).
void ResetTransformEntry(TransformEntry& entry);

// The matrix T0 R0 S0 T1 R1 S1 ... of levels 0..depth, where each level's rotations apply in the
// reverse order of their addition. depth is clamped to the stack.
Matrix4f TransformStackMatrix(const TransformEntry* levels, int32_t depth);

// value divided by the squared y scale of each of levels 0..depth in turn.
float DivideBySquaredYScales(float value, const TransformEntry* levels, int32_t depth);
