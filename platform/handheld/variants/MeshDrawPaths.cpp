// The handheld's path of a mesh draw: vertex arrays in memory, one texture
// unit bound to the screen's current sprite slot, a colour array for
// coloured meshes; no buffer objects, combiners, texture generation or
// outline, and no effect light.
#include <GL/gl.h>

#include <cstddef>

#include "engine3d/MeshDrawPaths.h"
#include "engine3d/MeshObjectX.h"
#include "engine3d/Rainbows3D.h"
#include "runtime/screen2d/OpenGLRainbows.h"

namespace meshdraw {

ArraySource PrepareSource(MeshObjectX&, const MeshVertex* data, int32_t, bool) {
  return {reinterpret_cast<const char*>(data)};
}

bool SetUpTextures(const Rainbows3D& engine, const MeshObjectX& mesh, ArraySource source) {
  const SpriteBinding binding = engine.CurrentBinding();
  if (binding.slot >= 0) {
    glBindTexture(GL_TEXTURE_2D, engine.screen->SlotTextureName(binding.slot, binding.mipmap));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, u)));
  }
  if (mesh.coloured != 0) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, kStride, FieldPointer(source, offsetof(MeshVertex, red)));
  }
  return false;
}

void DisableArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

// Only normals: there is no ramp texture and no adjacency to build.
void PrepareEffect(const Rainbows3D&, MeshObjectX& mesh) {
  mesh.ComputeNormals(true, false, false);
}

bool LightInMeshSpace(const Rainbows3D&) { return false; }

// The normal array is passed, but no coordinates are generated.
void SetSphereMapGeneration(bool) {}

void ResetTextureEnvironments() {}

}  // namespace meshdraw

// A handheld mesh owns no GL objects.
void MeshObject::Release(bool freeStorage) {
  Clear(freeStorage);
  rampTexture = 0;
  vertexBuffers[0] = 0;
  vertexBuffers[1] = 0;
}

void Rainbows3D::DrawOutline(MeshObjectX&, const MeshFrame&, const Matrix4f&, const MeshVertex*,
                             int32_t) {}
