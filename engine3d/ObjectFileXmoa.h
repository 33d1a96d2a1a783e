// The XMOA text form of 3D object files: texture coordinates, coloured
// polygons whose corners index a vertex and a texture coordinate, and frames
// of vertex positions (with normals from version 1.1 on). Read only.
#pragma once

#include <cstdint>
#include <cstddef>

#include "engine3d/EngineList.h"
#include "engine3d/MeshObject.h"

struct XmoaPolygon {
  int32_t red = 0, green = 0, blue = 0;  // low bytes are used
  EngineList<int32_t> vertexIndices;     // one of each per corner
  EngineList<int32_t> textureIndices;
};

struct XmoaVertex {
  float x, y, z, nx, ny, nz;
};

struct XmoaTexCoord {
  float u, v;
};

class XmoaReader {
 public:
  static constexpr int kTokenBufferSize = 1024;

  // Parses the file into the lists (replacing what they held). False when
  // the file cannot be opened, does not begin with "XMOA", has a version
  // above 1.1, or holds counts, indices or numbers that do not fit.
  bool Read(const char* path);
  // The same over a file image already in memory.
  bool ReadText(const char* text, size_t size);
  // Empties the lists and frees their storage.
  void Free();

  // The current token, zero-terminated; a longer token is cut to fit.
  char token[kTokenBufferSize] = {0};
  EngineList<XmoaPolygon> polygons;
  EngineList<XmoaTexCoord> textureCoordinates;
  EngineList<EngineList<XmoaVertex>> frames;
};

// Replaces the mesh's content by the reader's polygons and frames as source
// vertices (each polygon a triangle fan), ready for QuantiseFrames.
void BuildMeshFromObject(const XmoaReader& reader, MeshObject& mesh);
