/*
 * Composes a stack of transform levels into one matrix, and divides a value by each level's
 * squared y scale. Both functions walk levels 0 through depth. Depth is clamped into
 * 0..kTransformLevels - 1, so a negative depth still reads level 0.
 */
#include "engine3d/TransformStack.h"

#include <algorithm>

void ResetTransformEntry(TransformEntry& entry) {
  entry.rotationCount = 0;
  entry.scale = {1.0f, 1.0f, 1.0f};
  entry.translation = {0.0f, 0.0f, 0.0f};
}

namespace {

int32_t LastLevel(int32_t depth) { return std::clamp(depth, 0, kTransformLevels - 1); }

}  // namespace

Matrix4f TransformStackMatrix(const TransformEntry* levels, int32_t depth) {
  Matrix4f m = IdentityMatrix();
  for (int32_t level = 0; level <= LastLevel(depth); ++level) {
    const TransformEntry& e = levels[level];
    m = Multiply(m, TranslationMatrix(e.translation));
    // The count is clamped so that a negative or oversized rotationCount never indexes past the
    // rotations array.
    const int32_t count = std::clamp(e.rotationCount, 0, kRotationsPerLevel);
    // Walking r downwards gives the product R[count-1]…R[0], so rotations[0] ends up nearest the
    // vertex.
    for (int32_t r = count - 1; r >= 0; --r)
      m = Multiply(m, RotationMatrix(e.rotations[r].angle, e.rotations[r].axis));
    m = Multiply(m, ScaleMatrix(e.scale));
  }
  return m;
}

float DivideBySquaredYScales(float value, const TransformEntry* levels, int32_t depth) {
  for (int32_t level = 0; level <= LastLevel(depth); ++level)
    value /= levels[level].scale.y * levels[level].scale.y;
  return value;
}
