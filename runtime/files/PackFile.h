// Reading the directory and the stored entries of a pack file. All integers
// are little-endian. The file's last 4 bytes hold the directory offset D:
// D >= 0 puts the directory D bytes from the start and counts entry offsets
// from the start; D < 0 puts it at size + D and counts entry offsets from
// the end. Each directory record is a name length L (0 ends the directory),
// L name bytes, an int32 entry offset and a uint32 stored size. Nothing else
// is read, so a pack may be appended to any file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PackEntry {
  std::string name;      // as stored in the directory
  int32_t offset = 0;    // as stored: from the start or the end of the file
  uint32_t storedSize = 0;
  int64_t start = 0;     // absolute position of the stored bytes
};

// Finds the first directory entry whose name equals the end of the request
// without regard to case. False when the pack's layout does not fit its
// size, the directory ends or breaks off first, or the matching entry lies
// outside the file.
bool FindPackEntry(FILE* pack, const char* request, PackEntry* entry);

// Reads the entry's stored bytes; false on a short read.
bool ReadPackEntry(FILE* pack, const PackEntry& entry, std::vector<uint8_t>* stored);
