// The vertices of the textured polygon that the polygon commands build up
// between BeginPolygon and EndPolygon. It grows like the language's growable
// arrays: the first allocation holds the build's first capacity, each later
// one the build's step more.
#pragma once

#include <cstdint>

// Laid out for GL's client arrays: position at byte 0, texture coordinates at
// byte 8, colour at byte 16, 32 bytes a vertex.
struct PolygonVertex {
  float x, y;
  float u, v;
  float red, green, blue, alpha;
};

class PolygonBatch {
 public:
  // Empty, no storage.
  void Reset();
  // Makes room for at least n + 1 vertices: a smaller storage becomes
  // exactly n + 1 vertices, keeping those it holds.
  void Reserve(int32_t n);
  void Push(const PolygonVertex& vertex);
  // Frees the storage: capacity 0, count 0.
  void Release();

  void Clear() { count_ = 0; }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  const PolygonVertex* Vertices() const { return vertices_; }

  int32_t slot = -1;  // sprite slot of the batch; negative: untextured

 private:
  void Resize(int64_t capacity);

  PolygonVertex* vertices_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

extern PolygonBatch gPolygonBatch;
