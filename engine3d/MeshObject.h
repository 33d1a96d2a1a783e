// An animated mesh: frames that share one corner sequence (markers, colour
// indices, texture coordinates) and differ in positions and normals. Frames
// hold their corners packed: a byte per coordinate with a per-frame, per-axis
// offset and scale, and NormalTable indices for normal, tangent and binormal.
//
// Building a mesh in code (and saving it as a native object file):
//   MeshObject mesh;
//   MeshFrame& frame = AddSourceFrame(mesh);
//   AddGroupMarker(frame, kGroupStrip);
//   AddSourceVertex(frame, x, y, z, u, v, colour);   // ... per corner
//   FinishSourceMesh(mesh, /*smooth=*/true);         // quantise + normals
//   mesh.SaveFile("thing.xmo");
// (the helpers are declared in engine3d/MeshAuthoring.h).
#pragma once

#include <cstdint>

#include "engine3d/EngineList.h"
#include "engine3d/MeshFrame.h"
#include "engine3d/MeshRecords.h"

class MeshObject {
 public:
  MeshObject() = default;
  // Meshes are held by value as MeshObjectX and destroyed through that type.
  ~MeshObject() = default;
  MeshObject(const MeshObject&) = delete;
  MeshObject& operator=(const MeshObject&) = delete;
  // A move hands over everything, GL object names included.
  MeshObject(MeshObject&& other) noexcept;
  MeshObject& operator=(MeshObject&& other) noexcept;

  // Builds the draw data from the corners; nothing for a plain MeshObject.
  virtual void Build();

  // Empties texture lists, palette, working vertices and every frame's lists;
  // with freeStorage the storage is released and the frames destroyed,
  // otherwise kept for reuse. Frame count and the validity flags become 0.
  // GL objects are untouched.
  void Clear(bool freeStorage);
  // Turns every frame's source vertices into packed corners.
  void QuantiseFrames();
  // True when every frame's quantisation offset and scale are finite; a
  // coordinate span beyond the float range gives an infinite scale.
  bool QuantisationFinite() const;
  // Recomputes normal indices (flat or smooth) and tangent and binormal
  // indices where they are not current, then calls Build.
  void ComputeNormals(bool normals, bool smooth, bool tangents);
  // Per frame: centre and radius of the draw-list positions.
  void ComputeBounds();

  // Native object file. SaveFile is false only when the file cannot be
  // created; LoadFile reads the native form, else the XMOA text form, and
  // leaves the mesh empty on failure (with "# read error" or "# malloc error"
  // and the path in the error log).
  bool SaveFile(const char* path) const;
  bool LoadFile(const char* path);

  // GL side, defined with the draw path: empties the mesh and deletes its GL
  // objects; makes the cel-shading ramp texture when there is none.
  void Release(bool freeStorage);
  void BuildRampTexture();

  EngineList<MeshFrame> frames;  // in animation order
  // Build fills it with a copy of frame 0's draw vertices; the draw path
  // writes interpolated vertices into it.
  EngineList<MeshVertex> workingVertices;
  // One entry per corner position (markers included), shared by all frames.
  EngineList<float> textureU;
  EngineList<float> textureV;
  // Colours and group codes, each once, in order of first use; extended by
  // quantising, never reordered, emptied only by Clear.
  EngineList<uint32_t> palette;
  // 1 when the corners' normal indices are current.
  int32_t normalsValid = 0;
  // 1 when the corners' tangent and binormal indices are current, so that
  // they are computed once per mesh.
  int32_t tangentsValid = 0;
  uint32_t vertexBuffers[2] = {0, 0};  // GL buffer objects, 0 when none
  int32_t coloured = 0;  // some palette entry is a colour other than white
  uint32_t rampTexture = 0;  // GL texture of the cel-shading ramp
  float rampScale = 0;       // 1 / height of the ramp texture
};

// The number of draw vertices Build makes of a frame's corners: a strip or
// fan of n corners makes n - 2 triangles, a list n / 3, three vertices each.
// Every colour index must name a palette entry.
int64_t DrawVertexCount(const MeshObject& mesh, const MeshFrame& frame);
