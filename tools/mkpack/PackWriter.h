// Builds the bytes of a pack file: the stored entries (LZO mode), then the
// directory, then the 4-byte directory offset, every integer little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/files/MediaResolver.h"

// The longest entry name both programs can extract. An extract's path must
// fit the resolver's path field; it is the extract folder, then "~sbx", two
// letters and the name. The desktop's folder, "/tmp/corvane-media-XXXXXX/"
// with the default temporary directory, is the longer (the handheld's is
// "\Temp\"), so it sets the limit.
inline constexpr size_t kLongestPackEntryName =
    MediaResolver::kPathField - 1 - (sizeof "/tmp/corvane-media-XXXXXX/" - 1) - (sizeof "~sbxAB" - 1);

struct PackSource {
  std::string name;      // entry name, 1 to kLongestPackEntryName bytes
  std::string contents;
};

// Pack bytes that go after `prefixSize` bytes already in the file. With
// fromEnd the directory and entry offsets count back from the end of the
// file, so the pack keeps working whatever comes before it. False (with a
// message) when an entry cannot be stored.
bool BuildPackBytes(const std::vector<PackSource>& sources, uint64_t prefixSize, bool fromEnd, std::string* pack,
                    std::string* error);
