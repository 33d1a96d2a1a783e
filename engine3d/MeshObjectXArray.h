// The meshes of one object slot: a growable list of owned meshes following
// the GrowArray growth rule. Meshes are held through pointers so that growing
// the list moves each mesh with all its contents (GL objects included)
// without copying it.
#pragma once

#include <cstdint>

class MeshObjectX;

class MeshObjectXArray {
 public:
  MeshObjectXArray();
  ~MeshObjectXArray();
  MeshObjectXArray(const MeshObjectXArray&) = delete;
  MeshObjectXArray& operator=(const MeshObjectXArray&) = delete;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  MeshObjectX& operator[](int32_t i) const { return *items_[i]; }

  // Appends a new empty mesh and returns it.
  MeshObjectX& Append();
  // Makes room for n + 1 meshes: when the capacity is smaller the storage
  // becomes exactly n + 1 entries; the meshes present move along.
  void Reserve(int32_t n);
  // Releases (GL objects included) and destroys every mesh from the last to
  // the first, then frees the storage: count and capacity 0.
  void Free();

 private:
  void Grow(int32_t newCapacity);

  MeshObjectX** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

struct ObjectSlot {
  uint8_t loaded = 0;
  // When set, each mesh is drawn with its own textures.
  uint8_t ownTexture = 0;
  MeshObjectXArray meshes;
};
