/*
 * Keeps an array of pointers to individually allocated meshes. Growing copies only the pointers,
 * so every mesh stays at its address. Append grows by a first capacity and then by a fixed step.
 * Free releases each mesh's GL objects and destroys it before freeing the array.
 */
#include "engine3d/MeshObjectXArray.h"

#include <cstdlib>
#include <new>

#include "engine3d/MeshObjectX.h"
#include "runtime/BuildSettings.h"

MeshObjectXArray::MeshObjectXArray() = default;

MeshObjectXArray::~MeshObjectXArray() { Free(); }

void MeshObjectXArray::Grow(int32_t newCapacity) {
  // The array is reallocated to newCapacity pointers, and running out of memory aborts.
  auto** fresh = static_cast<MeshObjectX**>(std::malloc(sizeof(MeshObjectX*) * newCapacity));
  if (fresh == nullptr) std::abort();
  for (int32_t i = 0; i < count_; ++i) fresh[i] = items_[i];
  std::free(items_);
  items_ = fresh;
  capacity_ = newCapacity;
}

MeshObjectX& MeshObjectXArray::Append() {
  // Example: capacity 0 first becomes kGrowArrayFirstCapacity, then grows by kGrowArrayStep each
  // time it fills.
  if (count_ >= capacity_)
    Grow(capacity_ == 0 ? kGrowArrayFirstCapacity : capacity_ + kGrowArrayStep);
  // Meshes are created and destroyed as exactly MeshObjectX (the mesh types
  // have no virtual destructor).
  items_[count_] = new (::operator new(sizeof(MeshObjectX))) MeshObjectX();
  return *items_[count_++];
}

void MeshObjectXArray::Reserve(int32_t n) {
  // A negative n counts as 0, so Reserve always guarantees room for at least one mesh.
  if (n < 0) n = 0;
  if (capacity_ < n + 1) Grow(n + 1);
}

void MeshObjectXArray::Free() {
  // Each mesh is created with placement new in raw storage, so it is destroyed explicitly as
  // MeshObjectX and its storage returned with operator delete.
  for (int32_t i = count_ - 1; i >= 0; --i) {
    items_[i]->Release(true);
    items_[i]->MeshObjectX::~MeshObjectX();
    ::operator delete(items_[i]);
  }
  std::free(items_);
  items_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}
