#include "runtime/screen2d/PolygonBatch.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/BuildSettings.h"
#include "runtime/screen2d/OpenGLRainbows.h"

PolygonBatch gPolygonBatch;

void PolygonBatch::Reset() {
  vertices_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  slot = -1;
}

void PolygonBatch::Resize(int32_t capacity) {
  auto* grown = static_cast<PolygonVertex*>(malloc(sizeof(PolygonVertex) * capacity));
  if (grown == nullptr) throw std::bad_alloc();
  if (count_ > 0) memcpy(grown, vertices_, sizeof(PolygonVertex) * count_);
  free(vertices_);
  vertices_ = grown;
  capacity_ = capacity;
}

void PolygonBatch::Reserve(int32_t n) {
  if (capacity_ < n + 1) Resize(n + 1);
}

void PolygonBatch::Push(const PolygonVertex& vertex) {
  if (count_ == capacity_) {
    Resize(vertices_ == nullptr ? kGrowArrayFirstCapacity : capacity_ + kGrowArrayStep);
  }
  vertices_[count_++] = vertex;
}

void PolygonBatch::Release() {
  free(vertices_);
  vertices_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

void ConstructPolygonBatch() {
  gPolygonBatch.Reset();
  atexit([] { gPolygonBatch.Release(); });
}
