// Pack files built byte by byte for the tests, with entries compressed by
// liblzo2 directly, so that the reader is checked against the layout rather
// than against the code under test.
#pragma once

#include <lzo/lzo1x.h>

#include <cstdint>
#include <string>
#include <vector>

struct TestEntry {
  std::string name;
  std::string contents;
};

inline void PutInt32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// A stored entry: the decoded size, then LZO1X-1 data.
inline std::string StoredEntry(const std::string& contents) {
  lzo_init();
  std::vector<unsigned char> packed(contents.size() + contents.size() / 16 + 64 + 3);
  std::vector<lzo_align_t> work(LZO1X_1_MEM_COMPRESS / sizeof(lzo_align_t) + 1);
  lzo_uint length = 0;
  lzo1x_1_compress(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(), packed.data(), &length,
                   work.data());
  std::string stored;
  PutInt32(stored, static_cast<uint32_t>(contents.size()));
  stored.append(reinterpret_cast<const char*>(packed.data()), length);
  return stored;
}

struct TestPack {
  std::string bytes;
  std::vector<int32_t> offsets;  // as written in the directory
  std::vector<uint32_t> sizes;
};

// prefix, the stored entries, the directory, the directory offset. With
// fromEnd the directory offset and the entry offsets count back from the
// end of the file.
inline TestPack BuildPack(const std::vector<TestEntry>& entries, bool fromEnd, const std::string& prefix = "PRG") {
  TestPack pack;
  pack.bytes = prefix;
  std::vector<size_t> starts;
  for (const TestEntry& entry : entries) {
    starts.push_back(pack.bytes.size());
    const std::string stored = StoredEntry(entry.contents);
    pack.sizes.push_back(static_cast<uint32_t>(stored.size()));
    pack.bytes += stored;
  }
  const size_t directory = pack.bytes.size();
  size_t directorySize = 1;
  for (const TestEntry& entry : entries) directorySize += 1 + entry.name.size() + 8;
  const int64_t fileSize = static_cast<int64_t>(directory + directorySize + 4);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int64_t offset = fromEnd ? static_cast<int64_t>(starts[i]) - fileSize : static_cast<int64_t>(starts[i]);
    pack.offsets.push_back(static_cast<int32_t>(offset));
    pack.bytes += static_cast<char>(entries[i].name.size());
    pack.bytes += entries[i].name;
    PutInt32(pack.bytes, static_cast<uint32_t>(offset));
    PutInt32(pack.bytes, pack.sizes[i]);
  }
  pack.bytes += '\0';
  PutInt32(pack.bytes, static_cast<uint32_t>(fromEnd ? static_cast<int64_t>(directory) - fileSize
                                                     : static_cast<int64_t>(directory)));
  return pack;
}
