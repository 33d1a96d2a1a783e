// The parts of a mesh draw that depend on what the platform's GL offers:
// where the vertex arrays live, how the texture units are set up, what the
// effect light needs and texture-coordinate generation. The desktop's forms
// use buffer objects, two texture units, combiners and texture generation
// where the driver has them; the handheld's take the plain path (one unit,
// arrays in memory, no effect light).
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "engine3d/MeshRecords.h"

class MeshObjectX;
class Rainbows3D;

namespace meshdraw {

inline constexpr GLsizei kStride = sizeof(MeshVertex);

// Where the vertex arrays point: into memory, or (base null) at offsets into
// the bound buffer.
struct ArraySource {
  const char* base;
};

inline const void* FieldPointer(ArraySource source, size_t offset) {
  if (source.base == nullptr) return reinterpret_cast<const void*>(offset);
  return source.base + offset;
}

// The arrays' source for drawing `count` vertices of `data`; the shortcut
// flag says they are frame 0's unchanged list.
ArraySource PrepareSource(MeshObjectX& mesh, const MeshVertex* data, int32_t count,
                          bool frameZeroShortcut);
// The texture and colour arrays of a draw (unit 0 is left current). True
// when it bound textures other than those of the screen's binding.
bool SetUpTextures(const Rainbows3D& engine, const MeshObjectX& mesh, ArraySource source);
// Client arrays off on every unit, no buffer bound.
void DisableArrays();
// Normals and whatever else the effect light's kind needs, before a draw
// with the effect light on.
void PrepareEffect(const Rainbows3D& engine, MeshObjectX& mesh);
// True when this draw lights in mesh space for the effect light.
bool LightInMeshSpace(const Rainbows3D& engine);
void SetSphereMapGeneration(bool on);
// Every texture unit back to modulation.
void ResetTextureEnvironments();

}  // namespace meshdraw
