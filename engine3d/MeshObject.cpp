/*
 * Moves a mesh wholesale, so that GL buffer and texture names end up with exactly one owner. The
 * base Build has nothing to build. Clear either releases list storage or keeps it for refilling,
 * and it always drops the validity flags.
 */
#include "engine3d/MeshObject.h"

#include <utility>

// Member initialisers run first, so the move assignment starts from an empty mesh.
MeshObject::MeshObject(MeshObject&& other) noexcept { *this = std::move(other); }

MeshObject& MeshObject::operator=(MeshObject&& other) noexcept {
  if (this == &other) return *this;
  frames = std::move(other.frames);
  workingVertices = std::move(other.workingVertices);
  textureU = std::move(other.textureU);
  textureV = std::move(other.textureV);
  palette = std::move(other.palette);
  // The source is left claiming nothing valid or owned, so releasing it later cannot delete names
  // that now belong here.
  normalsValid = std::exchange(other.normalsValid, 0);
  tangentsValid = std::exchange(other.tangentsValid, 0);
  // The GL names belong to the new owner only.
  vertexBuffers[0] = std::exchange(other.vertexBuffers[0], 0);
  vertexBuffers[1] = std::exchange(other.vertexBuffers[1], 0);
  coloured = std::exchange(other.coloured, 0);
  rampTexture = std::exchange(other.rampTexture, 0);
  rampScale = std::exchange(other.rampScale, 0.0f);
  return *this;
}

void MeshObject::Build() {}

void MeshObject::Clear(bool freeStorage) {
  if (freeStorage) {
    textureU.Free();
    textureV.Free();
    palette.Free();
    workingVertices.Free();
    frames.Free();
  } else {
    textureU.Clear();
    textureV.Clear();
    palette.Clear();
    workingVertices.Clear();
    frames.Clear();
  }
  // The corners are gone, so any later ComputeNormals must recompute rather than skip.
  normalsValid = 0;
  tangentsValid = 0;
}
