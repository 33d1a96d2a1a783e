#include "engine3d/ObjectFileXmoa.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine3d/ObjectFileBytes.h"
#include "engine3d/ObjectFileLimits.h"
#include "runtime/core/NumberConvert.h"

namespace {

// A text mesh may describe at most this many packed corners (frames times
// markers and polygon corners), and this many draw vertices (frames times
// three per fan triangle), per byte of file; more is a hostile file whose
// few bytes would otherwise expand into gigabytes of draw data. An honest
// file never comes near: a polygon corner takes at least 4 bytes ("0 0 "),
// and every further frame spells each vertex again in at least 6
// ("0 0 0 "), while a closed mesh has about 8 corners and 6 draw vertices
// (a triangle's three corners and its polygon's marker) per vertex, twice
// that when double-sided. Even written with single-digit numbers that is at
// most 16 / 6, about 2.7 corners, and 2 draw vertices per byte.
constexpr size_t kExpansionPerFileByte = 4;
// Characters a comment skip consumes at most, up to and including its LF.
constexpr int kCommentLineLimit = 511;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Numbers are read the same way whatever locale the program runs in.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

class XmoaParser {
 public:
  XmoaParser(const char* text, size_t size, char* token) : text_(text), size_(size), token_(token) {}

  // The next token into the token buffer; false at the end of the text.
  bool NextToken() {
    while (position_ < size_) {
      const char c = text_[position_];
      if (IsSeparator(c)) {
        ++position_;
      } else if (c == '#') {
        ++position_;
        SkipCommentLine();
      } else {
        break;
      }
    }
    if (position_ >= size_) return false;
    size_t length = 0;
    while (position_ < size_) {
      const char c = text_[position_];
      if (IsSeparator(c) || c == '#') break;
      if (length < XmoaReader::kTokenBufferSize - 1) token_[length++] = c;
      ++position_;
    }
    token_[length] = 0;
    return true;
  }

  // The number at the start of the next token as f32; 0 when the text has
  // ended or the token starts with no number.
  float NextNumber() {
    if (!NextToken()) return 0.0f;
    const double value = strtod_l(token_, nullptr, CLocale());
    if (std::fabs(value) > FLT_MAX) return std::isnan(value) ? NAN : std::copysign(INFINITY, value);
    return static_cast<float>(value);
  }

  // A finite number; false for an infinity or NaN.
  bool NextFinite(float& out) {
    out = NextNumber();
    return std::isfinite(out);
  }

  int32_t NextInt() { return ToInt(NextNumber()); }

  // A count, 0 when not positive; false when it exceeds the size of the whole
  // text (no honest file lists more entries than it has bytes) or bound.
  bool NextCount(int32_t& out, int64_t bound) {
    out = NextInt();
    if (out < 0) out = 0;
    return static_cast<size_t>(out) <= size_ && out <= bound;
  }

 private:
  void SkipCommentLine() {
    for (int n = 0; n < kCommentLineLimit && position_ < size_; ++n)
      if (text_[position_++] == '\n') break;
  }

  const char* text_;
  size_t size_;
  char* token_;
  size_t position_ = 0;
};

bool ReadPolygons(XmoaParser& in, XmoaReader& reader) {
  int32_t count;
  if (!in.NextCount(count, kMaxObjectPolygons)) return false;
  reader.polygons.Reserve(count);
  // Each polygon makes its marker and its corners in every frame.
  int64_t cornersLeft = kMaxObjectCorners - count;
  for (int32_t i = 0; i < count; ++i) {
    XmoaPolygon& polygon = *reader.polygons.AppendNew();
    polygon.red = in.NextInt();
    polygon.green = in.NextInt();
    polygon.blue = in.NextInt();
    int32_t corners;
    if (!in.NextCount(corners, cornersLeft)) return false;
    cornersLeft -= corners;
    polygon.vertexIndices.Reserve(corners);
    polygon.textureIndices.Reserve(corners);
    for (int32_t k = 0; k < corners; ++k) {
      polygon.vertexIndices.Append(in.NextInt());
      polygon.textureIndices.Append(in.NextInt());
    }
  }
  return true;
}

bool ReadFrames(XmoaParser& in, XmoaReader& reader, bool withNormals) {
  int32_t count;
  if (!in.NextCount(count, kMaxObjectFrames)) return false;
  reader.frames.Reserve(count);
  int64_t verticesLeft = kMaxObjectVertices;
  for (int32_t f = 0; f < count; ++f) {
    EngineList<XmoaVertex>& frame = *reader.frames.AppendNew();
    int32_t vertices;
    if (!in.NextCount(vertices, verticesLeft)) return false;
    verticesLeft -= vertices;
    frame.Reserve(vertices);
    for (int32_t i = 0; i < vertices; ++i) {
      XmoaVertex v{};
      if (!in.NextFinite(v.x) || !in.NextFinite(v.y) || !in.NextFinite(v.z)) return false;
      if (withNormals && (!in.NextFinite(v.nx) || !in.NextFinite(v.ny) || !in.NextFinite(v.nz))) return false;
      frame.Append(v);
    }
  }
  return true;
}

// Every corner must name a vertex that every frame has and, when the file
// has texture coordinates, one of those; the mesh it makes must stay within
// the size bounds.
bool IndicesFit(const XmoaReader& reader, size_t fileSize) {
  int32_t vertexLimit = 0;
  for (int32_t f = 0; f < reader.frames.Count(); ++f)
    if (f == 0 || reader.frames[f].Count() < vertexLimit) vertexLimit = reader.frames[f].Count();
  const int32_t textureCount = reader.textureCoordinates.Count();
  size_t cornersPerFrame = 0;
  size_t drawnPerFrame = 0;
  for (const XmoaPolygon& polygon : reader.polygons) {
    const size_t corners = static_cast<size_t>(polygon.vertexIndices.Count());
    cornersPerFrame += 1 + corners;
    if (corners > 2) drawnPerFrame += 3 * (corners - 2);
    if (reader.frames.Empty()) continue;
    for (int32_t k = 0; k < polygon.vertexIndices.Count(); ++k) {
      if (!InRange(polygon.vertexIndices[k], vertexLimit)) return false;
      if (textureCount > 0 && !InRange(polygon.textureIndices[k], textureCount)) return false;
    }
  }
  const size_t frames = static_cast<size_t>(reader.frames.Count());
  if (frames == 0) return true;
  const size_t limit = kExpansionPerFileByte * fileSize;
  return cornersPerFrame <= limit / frames && drawnPerFrame <= limit / frames &&
         FramesWithinObjectBounds(static_cast<int64_t>(frames), static_cast<int64_t>(cornersPerFrame),
                                  static_cast<int64_t>(drawnPerFrame));
}

uint32_t PackedPolygonColour(const XmoaPolygon& polygon) {
  const uint32_t channels[3] = {static_cast<uint32_t>(polygon.red) & 255, static_cast<uint32_t>(polygon.green) & 255,
                                static_cast<uint32_t>(polygon.blue) & 255};
  uint32_t packed = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t channel = channels[i];
    // The handheld's display path keeps its colours a little below full
    // intensity: each channel is scaled from 0..255 onto 0..253.
    if constexpr (kHandheld) channel = static_cast<uint32_t>(static_cast<float>(channel) / 255.0f * 253.0f);
    packed |= channel << (8 * i);
  }
  return packed;
}

}  // namespace

void XmoaReader::Free() {
  polygons.Free();
  textureCoordinates.Free();
  frames.Free();
}

bool XmoaReader::Read(const char* path) {
  Free();
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != WholeFile::kRead) return false;
  return ReadText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool XmoaReader::ReadText(const char* text, size_t size) {
  Free();
  XmoaParser in(text, size, token);
  if (!in.NextToken() || strcmp(token, "XMOA") != 0) return false;
  const float version = in.NextNumber();
  if (version > 1.1f) return false;
  const bool withNormals = version >= 1.1f;

  int32_t textureCount;
  if (!in.NextCount(textureCount, kMaxObjectCorners)) return false;
  textureCoordinates.Reserve(textureCount);
  for (int32_t i = 0; i < textureCount; ++i) {
    XmoaTexCoord pair;
    if (!in.NextFinite(pair.u) || !in.NextFinite(pair.v)) return false;
    textureCoordinates.Append(pair);
  }
  return ReadPolygons(in, *this) && ReadFrames(in, *this, withNormals) && IndicesFit(*this, size);
}

void BuildMeshFromObject(const XmoaReader& reader, MeshObject& mesh) {
  mesh.Clear(true);
  const bool textured = !reader.textureCoordinates.Empty();
  if (reader.frames.Empty()) return;
  // Within int32 for every file with frames that the reader accepts.
  int32_t cornersPerFrame = 0;
  for (const XmoaPolygon& polygon : reader.polygons) cornersPerFrame += 1 + polygon.vertexIndices.Count();
  mesh.frames.Reserve(reader.frames.Count());
  for (const EngineList<XmoaVertex>& vertices : reader.frames) {
    MeshFrame& frame = *mesh.frames.AppendNew();
    frame.sourceVertices.Reserve(cornersPerFrame);
    for (const XmoaPolygon& polygon : reader.polygons) {
      MeshVertex marker{};
      marker.packedColour = kGroupFan;
      marker.red = marker.green = marker.blue = 1.0f;
      frame.sourceVertices.Append(marker);

      const uint32_t packed = PackedPolygonColour(polygon);
      for (int32_t k = 0; k < polygon.vertexIndices.Count(); ++k) {
        const XmoaVertex& source = vertices[polygon.vertexIndices[k]];
        MeshVertex v{};
        v.x = source.x, v.y = source.y, v.z = source.z;
        v.nx = source.nx, v.ny = source.ny, v.nz = source.nz;
        if (textured) {
          const XmoaTexCoord& pair = reader.textureCoordinates[polygon.textureIndices[k]];
          v.u = pair.u;
          v.v = pair.v;
        }
        v.packedColour = packed;
        v.red = static_cast<float>(polygon.red & 255) / 255.0f;
        v.green = static_cast<float>(polygon.green & 255) / 255.0f;
        v.blue = static_cast<float>(polygon.blue & 255) / 255.0f;
        frame.sourceVertices.Append(v);
      }
    }
  }
}
