// Writes a file whole or not at all. The bytes go to a new file beside the
// target (or elsewhere on its volume, where no name beside it fits), which
// takes the target's place only once every write and the close succeeded;
// otherwise the target keeps what it held and the new file is removed. So a
// full disk or a crash never leaves a cut target behind.
// The target is the file the name reaches (through a link, or under another
// case where names are case-blind); one that may not be replaced (a folder,
// pipe or device, a file this program may not write, or another user's)
// gets no new file. A file the line file cache or the INI store holds is
// let go of first (HeldFiles.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class WholeFileWrite {
 public:
  // Creates the new file for `target`; File() is null when it cannot or
  // the target may not be replaced. A failure is logged under `shownName`
  // (the target's own when null): the name the game gave.
  explicit WholeFileWrite(const char* target, const char* shownName = nullptr);
  WholeFileWrite(const WholeFileWrite&) = delete;
  WholeFileWrite& operator=(const WholeFileWrite&) = delete;
  // An unfinished write is dropped.
  ~WholeFileWrite() { Finish(false); }

  FILE* File() const { return file_; }
  // Closes the new file; with `keep`, and when nothing failed, it replaces
  // the target. Otherwise it is removed. True when the target was replaced.
  bool Finish(bool keep);
  // Finish for a save: one that did not replace its target (`written` false,
  // or the close or the replace failed) is logged as "# write failed: NAME".
  bool FinishSave(bool written);
  // Whether a write that failed failed for want of room (a full disk or
  // quota), which may pass once there is room; any other failure, such as
  // the process's file-size limit or a name that gets no file, never will.
  bool LacksRoom() const { return lacksRoom_; }

 private:
  std::string target_;
  std::string shownName_;
  // The file that is replaced: target_ or the one it reaches.
  std::string replaces_;
  std::string newName_;
  FILE* file_ = nullptr;
  bool lacksRoom_ = false;
};

// Makes `bytes` the whole content of `target` through a WholeFileWrite and
// logs a failure. False for a null target, without an entry.
bool SaveWholeFile(const char* target, const void* bytes, size_t size);

// Makes a write past the process's file-size limit fail, so that it is
// undone like any other failed write, instead of ending the program with
// SIGXFSZ and leaving the new file behind. Called once, at the start.
void FailWritesPastFileSizeLimit();
