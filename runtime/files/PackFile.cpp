/*
 * Finds a named entry in a pack file's directory and reads the entry's stored bytes. FindPackEntry
 * reads the trailing directory offset and walks the directory records in order until a name
 * matches the end of the request. It then turns the matching entry's offset into an absolute start
 * that lies inside the file. ReadPackEntry seeks to that start, so it needs an entry that
 * FindPackEntry has filled. Both functions move the FILE position.
 */
#include "runtime/files/PackFile.h"

#include <strings.h>

#include <cstring>

namespace {

bool ReadInt32Le(FILE* file, uint32_t* value) {
  uint8_t bytes[4];
  if (fread(bytes, 1, 4, file) != 4) return false;
  *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// Compares the stored name with the tail of the request, ignoring case, so the name "music.ogg"
// matches the request "data/Music.ogg".
bool NameMatches(const std::string& name, const char* request, size_t requestLength) {
  if (name.empty() || name.size() > requestLength) return false;
  // A name holding a NUL byte is refused, because strncasecmp would stop comparing at that byte.
  if (memchr(name.data(), 0, name.size()) != nullptr) return false;
  return strncasecmp(name.c_str(), request + requestLength - name.size(), name.size()) == 0;
}

// Where the entry's stored bytes lie, or false when they are not all inside
// the file.
bool Locate(int64_t fileSize, bool fromEnd, PackEntry* entry) {
  // Example: with fileSize 1000 and offset -200 counted from the end, start is 800; a storedSize
  // of 300 is then more than the 200 bytes left, so the entry is refused.
  const int64_t start = fromEnd ? fileSize + entry->offset : entry->offset;
  if (start < 0 || start > fileSize || static_cast<int64_t>(entry->storedSize) > fileSize - start) return false;
  entry->start = start;
  return true;
}

}  // namespace

bool FindPackEntry(FILE* pack, const char* request, PackEntry* entry) {
  if (pack == nullptr || request == nullptr) return false;
  if (fseek(pack, 0, SEEK_END) != 0) return false;
  const int64_t fileSize = ftell(pack);
  uint32_t rawDirectory = 0;
  if (fileSize < 4 || fseek(pack, -4, SEEK_END) != 0 || !ReadInt32Le(pack, &rawDirectory)) return false;
  // The trailer is read unsigned and then reinterpreted as signed: 0xFFFFFF00 becomes -256, which
  // puts the directory 256 bytes before the end.
  const int32_t directoryOffset = static_cast<int32_t>(rawDirectory);
  const bool fromEnd = directoryOffset < 0;
  const int64_t directory = fromEnd ? fileSize + directoryOffset : directoryOffset;
  // The directory may not start inside the 4 trailer bytes.
  if (directory < 0 || directory > fileSize - 4 || fseek(pack, static_cast<long>(directory), SEEK_SET) != 0)
    return false;

  const size_t requestLength = strlen(request);
  // The length comes from one fgetc, so it is at most 255 and always fits this buffer.
  char name[256];
  for (;;) {
    const int length = fgetc(pack);
    // A length byte of 0 ends the directory, so reaching it means no entry matched.
    if (length == EOF || length == 0) return false;
    uint32_t offset = 0;
    uint32_t storedSize = 0;
    if (fread(name, 1, static_cast<size_t>(length), pack) != static_cast<size_t>(length) ||
        !ReadInt32Le(pack, &offset) || !ReadInt32Le(pack, &storedSize))
      return false;
    // entry->name is overwritten by every record read, including records that do not match.
    entry->name.assign(name, static_cast<size_t>(length));
    if (!NameMatches(entry->name, request, requestLength)) continue;
    entry->offset = static_cast<int32_t>(offset);
    entry->storedSize = storedSize;
    return Locate(fileSize, fromEnd, entry);
  }
}

bool ReadPackEntry(FILE* pack, const PackEntry& entry, std::vector<uint8_t>* stored) {
  // The vector is sized before the seek. A zero size skips fread, since data() of an empty vector
  // may be null.
  stored->resize(entry.storedSize);
  if (fseek(pack, static_cast<long>(entry.start), SEEK_SET) != 0) return false;
  return entry.storedSize == 0 || fread(stored->data(), 1, entry.storedSize, pack) == entry.storedSize;
}
