// Files the runtime holds in memory between a read and a later write-back:
// the line file cache and the INI store. A whole-file replace the runtime
// makes itself (a download, a copy, a save) first has every holder let go
// of the file it replaces, so that the next read opens the new file and no
// change made before the replace is written over it afterwards.
#pragma once

#include <string>

// A holder's answer to a replace of the file at `fullPath` (as
// FileOperations::fullPath gives it): when it holds that file it writes its
// changes back (or, when they cannot be written, logs and drops them) and
// forgets what it read.
using LetGoOfFile = void (*)(const std::string& fullPath);

// The full path a holder keeps for the file the game names `name`. When
// none can be formed (a path longer than the platform's, or a current
// folder that was deleted) the name is refused: false, with error 3 and the
// log line "# path refused: NAME". A relative name is never kept, as it
// would be taken later from whatever folder is current then.
bool HeldFilePath(const char* name, std::string& fullPath);

// Registers a holder for the rest of the program.
void AddFileHolder(LetGoOfFile letGo);

// Called before `name` is replaced: every holder lets go of the file the
// name reaches now. A name whose full path cannot be formed reaches no
// file a holder holds.
void LetGoOfReplacedFile(const char* name);

// Marks, for its lifetime, a holder's write-back of its own file: that is
// no replace the holders answer. Each holder keeps writing back what it
// holds as it stands (at the end the INI store first, then the line file).
class HolderWriteBack {
 public:
  HolderWriteBack() { ++depth_; }
  ~HolderWriteBack() { --depth_; }
  HolderWriteBack(const HolderWriteBack&) = delete;
  HolderWriteBack& operator=(const HolderWriteBack&) = delete;
  static bool Running() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
