#include "runtime/files/LineFileCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/NumberConvert.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/core/StaticObject.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/HeldFiles.h"
#include "runtime/files/MediaResolvers.h"
#include "runtime/files/ReadLine.h"
#include "runtime/files/WholeFileWrite.h"
#include "runtime/values/NumberText.h"

namespace {

StaticObject<LineFileCache> gLineFileCache;

void LetGoOfCachedFile(const std::string& fullPath) {
  if (gLineFileCache.Constructed()) gLineFileCache->LetGo(fullPath);
}

LineFileCache& Cache() {
  if (!gLineFileCache.Constructed()) {
    gLineFileCache.Construct();
    AddFileHolder(LetGoOfCachedFile);
  }
  return *gLineFileCache;
}

// Indexes are tested unsigned: negative ones count as too large.
bool ValidIndex(int32_t index) { return static_cast<uint32_t>(index) < LineFileCache::kLines; }

}  // namespace

LineFileCache::WriteBackResult LineFileCache::WriteBack() {
  if (fileName_.empty() || dirty_ == 0) return WriteBackResult::kWritten;
  const HolderWriteBack own;
  WholeFileWrite write(path_.c_str(), fileName_.c_str());
  FILE* file = write.File();
  if (file != nullptr) {
    for (int32_t i = 0; i <= last_; ++i) {
      fputs(lines_[i], file);
      fputs("\r\n", file);
    }
  }
  if (write.FinishSave(true)) return WriteBackResult::kWritten;
  // A write that ran out of room may work once there is room again; a name
  // that gets no new file at all (a folder, a file this program may not
  // write, a folder that is missing) or a file past the process's size
  // limit never will.
  return write.LacksRoom() ? WriteBackResult::kKept : WriteBackResult::kDropped;
}

void LineFileCache::Clear() {
  memset(lines_, 0, sizeof lines_);
  last_ = 0;
  dirty_ = 0;
  fileName_.clear();
  path_.clear();
}

void LineFileCache::LetGo(const std::string& fullPath) {
  if (path_.empty() || fullPath != path_) return;
  if (WriteBack() != WriteBackResult::kWritten) SetRuntimeError(kErrorLoadFailed);
  Clear();
}

int32_t LineFileCache::Open(const char* name) {
  bool holdsName = false;
  return Switch(name, holdsName);
}

int32_t LineFileCache::Switch(const char* name, bool& holdsName) {
  holdsName = false;
  // The empty name stands for no file and reaches no path.
  std::string path;
  if (name != nullptr && name[0] != 0 && !HeldFilePath(name, path)) return kErrorLoadFailed;
  if (name != nullptr && path == path_) {
    holdsName = true;
    return 0;
  }
  // Changes that could not be saved for want of room stay cached, so that a
  // later switch or the program end can try again; the other file is not
  // opened meanwhile. Changes no try can save are given up, so that they do
  // not hold every other file back for the rest of the run.
  const WriteBackResult written = WriteBack();
  if (written != WriteBackResult::kWritten) SetRuntimeError(kErrorLoadFailed);
  if (written == WriteBackResult::kKept) return kErrorLoadFailed;
  Clear();
  if (name == nullptr) return 0;
  fileName_ = name;
  path_ = path;
  holdsName = true;
  return Load();
}

int32_t LineFileCache::Load() {
  // Room for the name itself, or for the path of an extracted pack entry.
  std::string path(std::max(fileName_.size() + 1, MediaResolver::kPathField), '\0');
  FILE* file =
      LookupResolver().Resolve(fileName_.c_str(), path.data(), path.size()) ? Files().open(path.c_str(), "rb") : nullptr;
  if (file == nullptr) {
    SetRuntimeError(kErrorLoadFailed);
    return kErrorLoadFailed;
  }
  for (int32_t i = 0; i < kLines && ReadLine(file, lines_[i], kLineSize); ++i) last_ = i;
  fclose(file);
  return 0;
}

int32_t LineFileCache::Get(const char* name, int32_t index, StringValue& result) {
  if (!ValidIndex(index)) {
    result = "NO_DATA";
    SetRuntimeError(kErrorOutOfRange);
    return kErrorOutOfRange;
  }
  const int32_t status = Open(name);
  if (status != 0) {
    result = "NO_FILE";
    return status;
  }
  result = lines_[index];
  result.TrimControlTail();
  if (result.Length() == 0) result = "NO_DATA";
  return 0;
}

int32_t LineFileCache::Put(const char* name, int32_t index, const char* text) {
  if (!ValidIndex(index)) {
    SetRuntimeError(kErrorOutOfRange);
    return kErrorOutOfRange;
  }
  // A file that cannot be read still takes the put; the write-back creates
  // it. Not so while the cache holds another file it could not save.
  bool holdsName = false;
  const int32_t status = Switch(name, holdsName);
  if (!holdsName) return status;
  snprintf(lines_[index], kLineSize, "%s", text != nullptr ? text : "");
  if (index > last_) last_ = index;
  dirty_ = 1;
  return 0;
}

void ConstructLineFileCache() {
  Cache().Open(nullptr);
  atexit(FlushLineFile);
}

void FlushLineFile() {
  if (gLineFileCache.Constructed()) gLineFileCache->Open(nullptr);
}

int32_t LineGet(const char* fileName, int32_t index, StringValue& result) {
  return Cache().Get(fileName, index, result);
}

int32_t LinePut(const char* fileName, int32_t index, const char* text) { return Cache().Put(fileName, index, text); }

StringValue LineGetText(const StringValue& fileName, Number index, StringValue& result) {
  LineGet(fileName.CStr(), ToInt(index), result);
  return result;
}

Number LineGetNumber(const StringValue& fileName, Number index, Number& result) {
  StringValue text;
  result = LineGet(fileName.CStr(), ToInt(index), text) == 0 ? StringToNumber(text) : 0;
  return result;
}

void LinePutText(const StringValue& fileName, Number index, const StringValue& text) {
  LinePut(fileName.CStr(), ToInt(index), text.CStr());
}

void LinePutNumber(const StringValue& fileName, Number index, Number value) {
  char text[kNumberTextMax];
  NumberToText(value, text);
  LinePut(fileName.CStr(), ToInt(index), text);
}
