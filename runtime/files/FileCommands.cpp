#include "runtime/files/FileCommands.h"

#include <cstdio>
#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/WholeFileWrite.h"

namespace {

constexpr long kCopyBlock = 4096;

bool CopyBlocks(FILE* source, FILE* target) {
  if (fseek(source, 0, SEEK_END) != 0) return false;
  long remaining = ftell(source);
  if (remaining < 0 || fseek(source, 0, SEEK_SET) != 0) return false;
  char block[kCopyBlock];
  while (remaining > 0) {
    const size_t size = static_cast<size_t>(remaining < kCopyBlock ? remaining : kCopyBlock);
    if (fread(block, size, 1, source) != 1 || fwrite(block, size, 1, target) != 1) return false;
    remaining -= static_cast<long>(size);
  }
  return true;
}

}  // namespace

// The copy is written whole beside the target and then takes its place, so
// a copy that fails halfway leaves an old target as it was. Every failure
// leaves one log entry: a source that does not open as a failed load, a
// refused or failed target as a failed write.
Number CopyFileCommand(const StringValue& source, const StringValue& target) {
  FILE* in = Files().open(source.CStr(), "rb");
  if (in == nullptr) {
    WriteErrorLog((std::string("# load failed: ") + source.CStr()).c_str());
    return -1;
  }
  if (Files().namesSource(source.CStr(), in, target.CStr())) {
    fclose(in);
    WriteErrorLog((std::string("# write failed: ") + target.CStr()).c_str());
    return -1;
  }
  WholeFileWrite out(target.CStr());
  const bool copied = out.File() != nullptr && CopyBlocks(in, out.File());
  fclose(in);
  return out.FinishSave(copied) ? 0 : -1;
}

Number FileExists(const StringValue& path) {
  FILE* file = Files().open(path.CStr(), "rb");
  if (file == nullptr) return 0;
  fclose(file);
  return 1;
}

Number RemoveFileCommand(const StringValue& path) { return Files().remove(path.CStr()) ? 0 : -1; }

Number BackslashToSlash(StringValue& path) {
  const uint32_t length = path.Length();
  char* text = path.Buffer(length);
  for (uint32_t i = 0; i < length; ++i)
    if (text[i] == '\\') text[i] = '/';
  return static_cast<Number>(length);
}
