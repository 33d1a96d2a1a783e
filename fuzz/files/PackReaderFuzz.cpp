// The input is a whole pack file: its directory is searched for a few names
// and a matching entry is read and decoded as the media resolver does.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "runtime/files/PackCodec.h"
#include "runtime/files/PackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* pack = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (pack == nullptr) return 0;
  for (const char* request : {"a.bmp", "media/frog.bmp", "x"}) {
    PackEntry entry;
    std::vector<uint8_t> stored;
    if (!FindPackEntry(pack, request, &entry) || !ReadPackEntry(pack, entry, &stored)) continue;
    PackCodec codec(PackCodec::kModeLzo);
    codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
  }
  fclose(pack);
  return 0;
}
