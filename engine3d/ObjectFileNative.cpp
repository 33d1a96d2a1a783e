#include "engine3d/ObjectFileNative.h"

#include <cmath>
#include <new>

#include "engine3d/NormalTable.h"
#include "engine3d/ObjectFileBytes.h"
#include "engine3d/ObjectFileLimits.h"
#include "engine3d/ObjectFileXmoa.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/files/WholeFileWrite.h"

namespace {

// The palette is addressed by one byte per corner.
constexpr int32_t kMaxPalette = 256;
constexpr size_t kCornerBytes = 5;

bool Fits(int32_t count, size_t elementBytes, const ByteReader& in) {
  return count >= 0 && static_cast<size_t>(count) <= in.Remaining() / elementBytes;
}

bool ReadFiniteF32(ByteReader& in, float& out) { return in.ReadF32(out) && std::isfinite(out); }

// frameCount is the header's, for the bound on what the frames make.
bool DecodeFrame(ByteReader& in, const MeshObject& mesh, int32_t frameCount, int32_t textureCount,
                 MeshFrame& frame) {
  int32_t cornerCount;
  if (!in.ReadI32(cornerCount)) return false;
  for (float& value : frame.offset)
    if (!ReadFiniteF32(in, value)) return false;
  for (float& value : frame.scale)
    if (!ReadFiniteF32(in, value)) return false;
  if (!Fits(cornerCount, kCornerBytes, in)) return false;
  // Every frame repeats the first one's corner sequence structure, and each
  // corner position has its texture coordinate.
  const MeshFrame* first = mesh.frames.Empty() ? nullptr : &mesh.frames[0];
  if (first != nullptr ? cornerCount != first->corners.Count() : cornerCount > textureCount) return false;
  if (first == nullptr && !FramesWithinObjectBounds(frameCount, cornerCount, 0)) return false;
  frame.corners.Reserve(cornerCount);
  for (int32_t p = 0; p < cornerCount; ++p) {
    PackedCorner corner{};
    if (!in.ReadU8(corner.x) || !in.ReadU8(corner.y) || !in.ReadU8(corner.z) || !in.ReadU8(corner.normalIndex) ||
        !in.ReadU8(corner.colourIndex))
      return false;
    if (corner.normalIndex >= kNormalCount || corner.colourIndex >= mesh.palette.Count()) return false;
    if (first != nullptr && corner.colourIndex != first->corners[p].colourIndex) return false;
    frame.corners.Append(corner);
  }
  // The later frames repeat this one's groups, so each makes as many draw
  // vertices.
  return first != nullptr || FramesWithinObjectBounds(frameCount, cornerCount, DrawVertexCount(mesh, frame));
}

void LogLoadFailure(const char* what, const char* path) {
  WriteErrorLog(what);
  WriteErrorLog(path);  // "null" when there is none
}

// Fills the empty mesh from a file image in either form.
bool DecodeObjectImage(const std::vector<uint8_t>& bytes, MeshObject& mesh) {
  // A native magic with another version is never read as text.
  if (HasNativeMagic(bytes.data(), bytes.size())) return DecodeNativeObject(bytes.data(), bytes.size(), mesh);
  XmoaReader reader;
  if (!reader.ReadText(reinterpret_cast<const char*>(bytes.data()), bytes.size())) return false;
  BuildMeshFromObject(reader, mesh);
  reader.Free();
  mesh.QuantiseFrames();
  // A loaded mesh is never quantised again: its float input goes.
  for (MeshFrame& frame : mesh.frames) frame.sourceVertices.Free();
  // Coordinates spanning more than the float range fail to load.
  return mesh.QuantisationFinite();
}

}  // namespace

bool HasNativeMagic(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  uint32_t magic;
  return in.ReadU32(magic) && magic == kNativeObjectMagic;
}

std::vector<uint8_t> EncodeNativeObject(const MeshObject& mesh) {
  ByteWriter out;
  out.PutU32(kNativeObjectMagic);
  out.PutF64(kNativeObjectVersion);
  out.PutI32(mesh.frames.Count());
  out.PutI32(mesh.palette.Count());
  const int32_t textureCount = mesh.textureU.Count();
  out.PutI32(textureCount);
  for (uint32_t entry : mesh.palette) out.PutU32(entry);
  for (int32_t i = 0; i < textureCount; ++i) {
    out.PutF32(mesh.textureU[i]);
    out.PutF32(i < mesh.textureV.Count() ? mesh.textureV[i] : 0.0f);
  }
  for (const MeshFrame& frame : mesh.frames) {
    out.PutI32(frame.corners.Count());
    for (float value : frame.offset) out.PutF32(value);
    for (float value : frame.scale) out.PutF32(value);
    for (const PackedCorner& corner : frame.corners) {
      out.PutU8(corner.x);
      out.PutU8(corner.y);
      out.PutU8(corner.z);
      out.PutU8(corner.normalIndex);
      out.PutU8(corner.colourIndex);
    }
  }
  return std::move(out.bytes);
}

bool DecodeNativeObject(const uint8_t* data, size_t size, MeshObject& mesh) {
  ByteReader in(data, size);
  uint32_t magic;
  double version;
  int32_t frameCount, paletteCount, textureCount;
  if (!in.ReadU32(magic) || magic != kNativeObjectMagic) return false;
  if (!in.ReadF64(version) || !(version == kNativeObjectVersion)) return false;
  if (!in.ReadI32(frameCount) || !in.ReadI32(paletteCount) || !in.ReadI32(textureCount)) return false;
  // A count of 0 or less stores nothing.
  if (frameCount < 0) frameCount = 0;
  if (paletteCount < 0) paletteCount = 0;
  if (textureCount < 0) textureCount = 0;
  if (paletteCount > kMaxPalette || !Fits(paletteCount, 4, in)) return false;
  mesh.palette.Reserve(paletteCount);
  for (int32_t i = 0; i < paletteCount; ++i) {
    uint32_t entry;
    if (!in.ReadU32(entry)) return false;
    mesh.palette.Append(entry);
  }
  if (textureCount > kMaxObjectCorners || !Fits(textureCount, 8, in)) return false;
  mesh.textureU.Reserve(textureCount);
  mesh.textureV.Reserve(textureCount);
  for (int32_t i = 0; i < textureCount; ++i) {
    float u, v;
    if (!ReadFiniteF32(in, u) || !ReadFiniteF32(in, v)) return false;
    mesh.textureU.Append(u);
    mesh.textureV.Append(v);
  }
  // A frame block takes at least its 28-byte head.
  if (frameCount > kMaxObjectFrames || !Fits(frameCount, 28, in)) return false;
  mesh.frames.Reserve(frameCount);
  for (int32_t f = 0; f < frameCount; ++f) {
    MeshFrame frame;
    if (!DecodeFrame(in, mesh, frameCount, textureCount, frame)) return false;
    mesh.frames.Append(std::move(frame));
  }
  mesh.normalsValid = 1;
  return true;
}

// The old file stays whole when the new one cannot be written completely.
bool MeshObject::SaveFile(const char* path) const {
  const std::vector<uint8_t> bytes = EncodeNativeObject(*this);
  return SaveWholeFile(path, bytes.data(), bytes.size());
}

bool MeshObject::LoadFile(const char* path) {
  Clear(true);
  std::vector<uint8_t> bytes;
  const char* failure = "# read error";
  try {
    // A file too long to be an object is refused unread.
    const WholeFile read = ReadWholeFile(path, bytes);
    if (read == WholeFile::kNotOpened) return false;
    if (read == WholeFile::kRead && DecodeObjectImage(bytes, *this)) return true;
  } catch (const std::bad_alloc&) {
    failure = "# malloc error";
  }
  LogLoadFailure(failure, path);
  Clear(true);
  return false;
}
