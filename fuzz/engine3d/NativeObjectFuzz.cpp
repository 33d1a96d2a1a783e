// Native object files: decoding, then everything a loaded mesh goes
// through before drawing (draw data, normals and tangents, bounds), and the
// re-encoding of an accepted file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/MeshObjectX.h"
#include "engine3d/ObjectFileNative.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeshObjectX mesh;
  if (!DecodeNativeObject(data, size, mesh)) return 0;
  mesh.Build();
  mesh.ComputeBounds();
  mesh.normalsValid = 0;
  mesh.ComputeNormals(true, true, true);
  // An accepted file saves to a file that decodes again.
  const std::vector<uint8_t> saved = EncodeNativeObject(mesh);
  MeshObjectX again;
  if (!DecodeNativeObject(saved.data(), saved.size(), again)) abort();
  return 0;
}
