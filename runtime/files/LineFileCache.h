// Line files: random access to the lines of a small text file. One file at a
// time is held in memory; naming another file writes the cached one back
// (when a put changed it) and loads the new one. Lines end in LF or CR LF
// when read and are written back each followed by CR LF. A file is known by
// its full path, taken when it is named: its changes go back there whatever
// folder is current by then, and a name that reaches the same path from
// another folder names the same file. A name that reaches no full path is
// refused (HeldFiles.h). A whole-file replace of the cached file by the
// runtime writes the changes back first and empties the cache.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

class LineFileCache {
 public:
  static constexpr int32_t kLines = 256;
  static constexpr int32_t kLineSize = 1024;

  LineFileCache() = default;

  // Switches the cache to the named file (null: just writes back and
  // empties). 0, or 3 (error 3 recorded) when the file cannot be found or
  // read; the name stays cached even then, so later puts create the file.
  // Also 3 when the cached changes could not be written back for want of
  // room (a full disk): the cache then keeps its file, still changed, and
  // the named one is not opened. When the write-back failed for any other
  // reason, which no later try mends (a name that gets no new file, the
  // process's file-size limit), its changes are given up instead, error 3
  // is recorded and the named file is opened. A name that reaches no full
  // path is refused (3, error 3, logged) and the cache stays as it was.
  int32_t Open(const char* name);
  // Status 0, 3 (no file: "NO_FILE") or 7 (index outside 0..255, error 7
  // recorded: "NO_DATA"). An empty line gives "NO_DATA".
  int32_t Get(const char* name, int32_t index, StringValue& result);
  // Status 0 or 7, or 3 when the cache holds another file whose changes
  // cannot be written back for now (the text is not stored). A text longer
  // than a line slot is cut to 1023 bytes.
  int32_t Put(const char* name, int32_t index, const char* text);

  const char* FileName() const { return fileName_.c_str(); }
  int32_t Last() const { return last_; }
  bool Dirty() const { return dirty_ != 0; }

  // Called before the file at fullPath is replaced: when it is the cached
  // file, its changes are written back (a failure is logged and error 3
  // recorded) and the cache is emptied, so the next read opens the new file.
  void LetGo(const std::string& fullPath);

 private:
  // Whether the changes reached the file, or else (with an error-log entry,
  // the file holding what it held) are worth keeping for another try.
  enum class WriteBackResult { kWritten, kKept, kDropped };
  WriteBackResult WriteBack();
  // Open, telling whether the cache now holds the named file (also when it
  // could not be read, so that a put creates it).
  int32_t Switch(const char* name, bool& holdsName);
  void Clear();
  int32_t Load();

  // The name as the game gave it, which the failure log shows, and the full
  // path it reached then.
  std::string fileName_;
  std::string path_;
  char lines_[kLines][kLineSize] = {};
  int32_t last_ = 0;
  uint8_t dirty_ = 0;
};

// The line commands the scripts call; number indexes are truncated.
StringValue LineGetText(const StringValue& fileName, Number index, StringValue& result);
Number LineGetNumber(const StringValue& fileName, Number index, Number& result);
void LinePutText(const StringValue& fileName, Number index, const StringValue& text);
void LinePutNumber(const StringValue& fileName, Number index, Number value);
int32_t LineGet(const char* fileName, int32_t index, StringValue& result);
int32_t LinePut(const char* fileName, int32_t index, const char* text);

// Static construction seam: constructs the cache and registers
// FlushLineFile with atexit.
void ConstructLineFileCache();
// Exit handler: writes the cache back and empties it.
void FlushLineFile();
