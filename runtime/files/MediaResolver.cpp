/*
 * Resolves a name to an openable path. Resolve first tries the plain file. When a pack path is
 * set, ExtractFromPack then finds and reads the entry, decodes it with the LZO codec, and
 * WriteExtract stores it in the extract folder. lastExtract_ holds the one live extract: Reset
 * deletes it at the start of each Resolve and SetPackPath, and Close also removes the folder. Both
 * successful returns fill result through CopyResult.
 */
#include "runtime/files/MediaResolver.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/files/FileOperations.h"
#include "runtime/files/PackCodec.h"
#include "runtime/files/PackFile.h"

namespace {

bool CopyResult(const std::string& path, char* result, size_t resultSize) {
  // A path that does not fit together with its NUL is refused with an empty result, not truncated;
  // for example, a 512-byte path fails in a 512-byte buffer.
  if (path.size() >= resultSize) {
    result[0] = 0;
    return false;
  }
  memcpy(result, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string ExtractFileName(const std::string& entryName, int32_t offset, uint32_t storedSize) {
  const size_t cut = entryName.find_last_of("/\\");
  std::string name = "~sbx";
  // Example: offset 27 gives 'B' and stored size 52 gives 'A', so the entry "img/a.png" becomes
  // "~sbxBAa.png".
  name += static_cast<char>('A' + static_cast<uint32_t>(offset) % 26);
  name += static_cast<char>('A' + storedSize % 26);
  name += cut == std::string::npos ? entryName : entryName.substr(cut + 1);
  return name;
}

MediaResolver::~MediaResolver() { Close(); }

void MediaResolver::SetPackPath(const char* path) {
  Reset();
  packPath_ = path != nullptr && strlen(path) < kPathField ? path : "";
}

void MediaResolver::Reset() {
  if (!lastExtract_.empty()) Files().remove(lastExtract_.c_str());
  lastExtract_.clear();
}

void MediaResolver::Close() {
  Reset();
  if (!extractFolder_.empty()) Files().removeExtractFolder(extractFolder_);
  extractFolder_.clear();
}

bool MediaResolver::Resolve(const char* request, char* result, size_t resultSize) {
  // Deleting the previous extract here is what limits a resolver to one extract, so a path
  // returned by an earlier call may already be gone.
  Reset();
  if (result == nullptr || resultSize == 0) return false;
  if (request == nullptr || request[0] == 0) {
    result[0] = 0;
    return false;
  }
  // The result may overwrite the request: read it completely first.
  const std::string name(request);
  if (FILE* plain = Files().open(name.c_str(), "rb")) {
    fclose(plain);
    return CopyResult(name, result, resultSize);
  }
  // Cleared before the pack attempt so that every failing return of ExtractFromPack leaves "" in
  // result.
  result[0] = 0;
  return !packPath_.empty() && ExtractFromPack(name, result, resultSize);
}

bool MediaResolver::ExtractFromPack(const std::string& request, char* result, size_t resultSize) {
  FILE* pack = Files().open(packPath_.c_str(), "rb");
  if (pack == nullptr) return false;
  PackEntry entry;
  std::vector<uint8_t> stored;
  const bool read = FindPackEntry(pack, request.c_str(), &entry) && ReadPackEntry(pack, entry, &stored);
  fclose(pack);
  // Fewer than 4 bytes cannot hold the LZO mode's decoded-size field.
  if (!read || stored.size() < 4) return false;

  PackCodec codec(PackCodec::kModeLzo);
  const int32_t decoded = codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
  if (!codec.Succeeded()) return false;

  if (!Files().prepareExtractFolder(extractFolder_)) {
    extractFolder_.clear();
    return false;
  }
  const std::string path = extractFolder_ + ExtractFileName(entry.name, entry.offset, entry.storedSize);
  // Checked before writing, so no extract is left on disk whose path the caller could not be
  // given.
  if (path.size() >= kPathField || path.size() >= resultSize) return false;
  if (!WriteExtract(path, codec.Output(), decoded)) return false;
  // Recorded only after a complete write; WriteExtract has already removed a partial file.
  lastExtract_ = path;
  return CopyResult(path, result, resultSize);
}

bool MediaResolver::WriteExtract(const std::string& path, const uint8_t* bytes, int32_t length) {
  FILE* file = Files().createExtract(path.c_str());
  if (file == nullptr) return false;
  const size_t size = static_cast<size_t>(length);
  // An empty entry writes nothing but still creates the file. A failing fclose also counts as
  // failure, because buffered bytes may not have reached the disk.
  const bool written = size == 0 || fwrite(bytes, 1, size, file) == size;
  const bool complete = fclose(file) == 0 && written;
  if (!complete) Files().remove(path.c_str());
  return complete;
}
