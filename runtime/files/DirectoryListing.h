// Listing the current directory into a string array.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringArray.h"
#include "runtime/values/StringList.h"
#include "runtime/values/StringValue.h"

// Fills the array with every directory of the current directory (whatever
// its name, "." and ".." included where the system lists them) and then
// every other entry whose name matches the pattern, each group in the order
// the system lists them. Returns files + 65536 x directories as an unsigned
// 32-bit number; 0 entries when the directory cannot be read. Each platform
// supplies it over its own folder reading, through a DirectoryListing.
Number ListDirectory(const StringValue& pattern, StringArray& names);

// Gathers a folder's entries, as the platform reads them, into the listing
// ListDirectory answers.
class DirectoryListing {
 public:
  explicit DirectoryListing(const StringValue& pattern) : pattern_(pattern) {}

  // A directory is always taken; any other entry when its name matches.
  void Add(const char* name, bool isDirectory);
  // Dimensions the array to the names taken, directories first; answers
  // files + 65536 x directories.
  Number Finish(StringArray& names) const;

 private:
  StringValue pattern_;
  StringList directories_;
  StringList files_;
};
