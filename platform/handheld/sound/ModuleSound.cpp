/*
 * Reads a whole module file into one new buffer and keeps it only after ModuleFitsIn confirms the
 * header, the played patterns and every sample fit in it; the volume is held to 0..64.
 */
#include "platform/handheld/sound/ModuleSound.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/handheld/sound/ModuleLayout.h"
#include "platform/handheld/sound/ReadOnlyFile.h"

ModuleSound::~ModuleSound() {
  // The buffer is freed only when this record allocated it.
  if (owner_) delete[] data_;
  data_ = nullptr;
  owner_ = 0;
}

int ModuleSound::ReadFile(LPCWSTR path) {
  ReadOnlyFile file(path);
  if (!file.IsOpen()) return 0;
  const DWORD size = file.Size();
  // An empty file, or a size query that failed, is refused before any allocation.
  if (size == 0 || size == INVALID_FILE_SIZE) return 0;
  std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
  // On any failure the unique_ptr frees the new buffer, so the record keeps its old data.
  if (!data || !file.ReadExactly(data.get(), size) || !ModuleFitsIn(data.get(), size)) return 0;
  data_ = data.release();
  size_ = size;
  owner_ = 1;
  return 1;
}

void ModuleSound::SetVolume(uint32_t volume) { volume_ = std::min<uint32_t>(volume, 64); }
