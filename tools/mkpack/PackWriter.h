// Builds the bytes of a pack file: the stored entries (LZO mode), then the
// directory, then the 4-byte directory offset, every integer little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackSource {
  std::string name;      // entry name, 1 to 255 bytes
  std::string contents;
};

// Pack bytes that go after `prefixSize` bytes already in the file. With
// fromEnd the directory and entry offsets count back from the end of the
// file, so the pack keeps working whatever comes before it. False (with a
// message) when an entry cannot be stored.
bool BuildPackBytes(const std::vector<PackSource>& sources, uint64_t prefixSize, bool fromEnd, std::string* pack,
                    std::string* error);
