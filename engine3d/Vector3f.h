// The engine's 3D vector: three 32-bit floats, whatever the language's number
// type, so that both builds compute the same geometry.
#pragma once

#include <cmath>

struct Vector3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

constexpr Vector3f operator+(Vector3f a, Vector3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3f operator-(Vector3f a, Vector3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3f operator*(Vector3f a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr float Dot(Vector3f a, Vector3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3f Cross(Vector3f a, Vector3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Squared lengths at or below this count as zero throughout the engine.
inline constexpr float kTinySquaredLength = 0.0000001f;

// The engine's length rule: 0 for a vector whose squared length is tiny.
inline float EngineLength(Vector3f v) {
  const float squared = Dot(v, v);
  return squared > kTinySquaredLength ? std::sqrt(squared) : 0.0f;
}

// The engine's normalisation rule: divide by the length unless it is 0.
inline Vector3f EngineNormalise(Vector3f v) {
  const float length = EngineLength(v);
  return length != 0.0f ? Vector3f{v.x / length, v.y / length, v.z / length} : v;
}
