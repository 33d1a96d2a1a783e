/*
 * Compresses each source in the codec's LZO mode and appends the result, recording each entry's
 * start as a position in the whole file (prefix included) along with its compressed size. Then it
 * writes the directory: for each entry a length byte, the name, and 4-byte offset and size fields,
 * followed by a zero byte and finally the 4-byte directory offset. With fromEnd, the offsets are
 * stored as negative distances from the end of the file.
 */
#include "tools/mkpack/PackWriter.h"

#include <limits>

#include "runtime/files/PackCodec.h"

namespace {

// Little-endian: the low byte goes first.
void PutInt32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

}  // namespace

bool BuildPackBytes(const std::vector<PackSource>& sources, uint64_t prefixSize, bool fromEnd, std::string* pack,
                    std::string* error) {
  pack->clear();
  std::vector<uint64_t> starts;
  std::vector<uint32_t> sizes;
  // Starts at 1 for the zero byte that ends the directory; each entry adds a length byte, its name
  // and 8 bytes. Two five-byte names give 1 + 14 + 14 = 29 bytes, plus the 4-byte trailer.
  size_t directorySize = 1;
  for (const PackSource& source : sources) {
    if (source.name.empty() || source.name.size() > kLongestPackEntryName) {
      *error = "entry name must be 1 to " + std::to_string(kLongestPackEntryName) +
               " bytes to be extracted: " + source.name;
      return false;
    }
    if (source.contents.size() > PackCodec::kMaxDecodedSize) {
      *error = "file too large for a pack entry: " + source.name;
      return false;
    }
    PackCodec codec(PackCodec::kModeLzo);
    const int32_t length = codec.Compress(reinterpret_cast<const uint8_t*>(source.contents.data()),
                                          static_cast<int32_t>(source.contents.size()));
    if (!codec.Succeeded()) {
      *error = "cannot compress " + source.name;
      return false;
    }
    // Recorded before the entry's bytes are appended, so it is where they begin.
    starts.push_back(prefixSize + pack->size());
    sizes.push_back(static_cast<uint32_t>(length));
    pack->append(reinterpret_cast<const char*>(codec.Output()), static_cast<size_t>(length));
    directorySize += 1 + source.name.size() + 8;
  }
  const uint64_t directory = prefixSize + pack->size();
  const uint64_t fileSize = directory + directorySize + 4;
  // Keeping the file within int32 range makes every position, and every negative end-relative
  // offset, fit in 32 signed bits.
  if (fileSize > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    *error = "pack larger than 2 GiB";
    return false;
  }
  const auto offset = [&](uint64_t position) {
    // For a 1000-byte file with the directory at 960, the offset is -40, stored as 0xFFFFFFD8.
    return static_cast<uint32_t>(fromEnd ? static_cast<int64_t>(position) - static_cast<int64_t>(fileSize)
                                         : static_cast<int64_t>(position));
  };
  for (size_t i = 0; i < sources.size(); ++i) {
    *pack += static_cast<char>(sources[i].name.size());
    *pack += sources[i].name;
    PutInt32(*pack, offset(starts[i]));
    PutInt32(*pack, sizes[i]);
  }
  *pack += '\0';
  PutInt32(*pack, offset(directory));
  return true;
}
