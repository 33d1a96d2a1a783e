#include "runtime/files/MediaResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/OpenFileNoCase.h"
#include "runtime/files/PackCodec.h"
#include "runtime/files/PackFile.h"

namespace {

bool CopyResult(const std::string& path, char* result, size_t resultSize) {
  if (path.size() >= resultSize) {
    result[0] = 0;
    return false;
  }
  memcpy(result, path.c_str(), path.size() + 1);
  return true;
}

// Whether path is still the resolver's own directory: a directory, not a
// link, owned by this user.
bool IsOwnDirectory(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

}  // namespace

std::string ExtractFileName(const std::string& entryName, int32_t offset, uint32_t storedSize) {
  const size_t cut = entryName.find_last_of("/\\");
  std::string name = "~sbx";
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
  if (!lastExtract_.empty()) unlink(lastExtract_.c_str());
  lastExtract_.clear();
}

void MediaResolver::Close() {
  Reset();
  if (!privateDirectory_.empty()) rmdir(privateDirectory_.c_str());
  privateDirectory_.clear();
}

bool MediaResolver::Resolve(const char* request, char* result, size_t resultSize) {
  Reset();
  if (result == nullptr || resultSize == 0) return false;
  if (request == nullptr || request[0] == 0) {
    result[0] = 0;
    return false;
  }
  // The result may overwrite the request: read it completely first.
  const std::string name(request);
  if (FILE* plain = OpenFileNoCase(name.c_str(), "rb")) {
    fclose(plain);
    return CopyResult(name, result, resultSize);
  }
  result[0] = 0;
  return !packPath_.empty() && ExtractFromPack(name, result, resultSize);
}

bool MediaResolver::ExtractFromPack(const std::string& request, char* result, size_t resultSize) {
  FILE* pack = OpenFileNoCase(packPath_.c_str(), "rb");
  if (pack == nullptr) return false;
  PackEntry entry;
  std::vector<uint8_t> stored;
  const bool read = FindPackEntry(pack, request.c_str(), &entry) && ReadPackEntry(pack, entry, &stored);
  fclose(pack);
  if (!read || stored.size() < 4) return false;

  PackCodec codec(PackCodec::kModeLzo);
  const int32_t decoded = codec.Decompress(stored.data(), static_cast<int32_t>(stored.size()));
  if (!codec.Succeeded()) return false;

  // A cleaner of the temporary directory may have removed the private one;
  // forget it then and make a new one.
  if (!privateDirectory_.empty() && !IsOwnDirectory(privateDirectory_)) privateDirectory_.clear();
  if (privateDirectory_.empty()) {
    std::string pattern = TemporaryDirectory() + "/corvane-media-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    privateDirectory_ = pattern;
  }
  const std::string path = privateDirectory_ + "/" + ExtractFileName(entry.name, entry.offset, entry.storedSize);
  if (path.size() >= kPathField || path.size() >= resultSize) return false;
  if (!WriteExtract(path, codec.Output(), decoded)) return false;
  lastExtract_ = path;
  return CopyResult(path, result, resultSize);
}

bool MediaResolver::WriteExtract(const std::string& path, const uint8_t* bytes, int32_t length) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int32_t written = 0;
  while (written < length) {
    const ssize_t step = write(fd, bytes + written, static_cast<size_t>(length - written));
    if (step <= 0) break;
    written += static_cast<int32_t>(step);
  }
  const bool complete = close(fd) == 0 && written == length;
  if (!complete) unlink(path.c_str());
  return complete;
}
