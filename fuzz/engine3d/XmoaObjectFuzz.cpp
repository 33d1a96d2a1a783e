// XMOA text object files: parsing, building the mesh, quantising, and
// everything a loaded mesh goes through before drawing.
#include <cstddef>
#include <cstdint>

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileXmoa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmoaReader reader;
  if (!reader.ReadText(reinterpret_cast<const char*>(data), size)) return 0;
  MeshObjectX mesh;
  BuildMeshFromObject(reader, mesh);
  mesh.QuantiseFrames();
  mesh.ComputeNormals(true, true, true);
  mesh.Build();
  mesh.ComputeBounds();
  return 0;
}
