#include "runtime/screen2d/PolygonBatch.h"

#include <cstdint>
#include <cstdlib>

#include "runtime/BuildSettings.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/screen2d/OpenGLRainbows.h"

PolygonBatch gPolygonBatch;

void PolygonBatch::Reset() {
  vertices_ = nullptr;
  count_ = 0;
  capacity_ = 0;
  slot = -1;
}

// realloc keeps the growth by a fixed step from copying the whole batch at
// every step once it is large. A script that adds vertices without end runs
// out of memory, or of 32-bit counts, and ends with error 7.
void PolygonBatch::Resize(int64_t capacity) {
  if (capacity > INT32_MAX) EndProgramWithError(kErrorOutOfRange);
  auto* grown = static_cast<PolygonVertex*>(realloc(vertices_, sizeof(PolygonVertex) * capacity));
  if (grown == nullptr) EndProgramWithError(kErrorOutOfRange);
  vertices_ = grown;
  capacity_ = static_cast<int32_t>(capacity);
}

void PolygonBatch::Reserve(int32_t n) {
  if (capacity_ < int64_t{n} + 1) Resize(int64_t{n} + 1);
}

void PolygonBatch::Push(const PolygonVertex& vertex) {
  if (count_ == capacity_) {
    Resize(vertices_ == nullptr ? kGrowArrayFirstCapacity : int64_t{capacity_} + kGrowArrayStep);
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
