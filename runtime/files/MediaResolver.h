// Turns a media name into a path that can be opened: the plain file when it
// exists, otherwise an entry of the resolver's pack file, decoded into a
// temporary file. Each resolver keeps its extracts in the extract folder the
// platform's file operations give (on the host a private folder under the
// temporary directory) and holds at most one at a time: every lookup first
// deletes the previous extract, so callers open the returned path right away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MediaResolver {
 public:
  // Longest pack or extract path, NUL included.
  static constexpr size_t kPathField = 260;
  // Room the media loaders give the result.
  static constexpr size_t kResultSize = 512;

  MediaResolver() = default;
  ~MediaResolver();
  MediaResolver(const MediaResolver&) = delete;
  MediaResolver& operator=(const MediaResolver&) = delete;

  // Resets the resolver and takes a new pack path ("" or null: no pack; a
  // path that does not fit the field is refused the same way).
  void SetPackPath(const char* path);
  // Writes an openable path into result and returns true, or writes "" and
  // returns false. Request and result may be the same buffer.
  bool Resolve(const char* request, char* result, size_t resultSize = kResultSize);
  // Deletes the last extract, if any.
  void Reset();
  // Reset, then removes the extract folder when the platform made it.
  void Close();

  const std::string& PackPath() const { return packPath_; }
  const std::string& LastExtract() const { return lastExtract_; }
  // Ends in its separator; "" before the first extract.
  const std::string& ExtractFolder() const { return extractFolder_; }

 private:
  bool ExtractFromPack(const std::string& request, char* result, size_t resultSize);
  bool WriteExtract(const std::string& path, const uint8_t* bytes, int32_t length);

  std::string packPath_;
  std::string lastExtract_;
  std::string extractFolder_;
};

// File name of an extracted entry: "~sbx", then 'A' + offset mod 26 and
// 'A' + stored size mod 26 (both as unsigned 32-bit numbers), then the entry
// name reduced to its last path component, so that a pack cannot name a
// file outside the extract directory.
std::string ExtractFileName(const std::string& entryName, int32_t offset, uint32_t storedSize);
