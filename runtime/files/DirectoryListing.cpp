#include "runtime/files/DirectoryListing.h"

#include <dirent.h>

#include <cstdint>

#include "runtime/files/FileCommands.h"
#include "runtime/files/WildcardMatch.h"
#include "runtime/values/StringList.h"

Number ListDirectory(const StringValue& pattern, StringArray& names) {
  StringList directories;
  StringList files;
  if (DIR* dir = opendir(".")) {
    while (const dirent* entry = readdir(dir)) {
      if (IsDirectory(entry->d_name)) {
        directories.Push(StringValue(entry->d_name));
      } else if (WildcardMatch(pattern.CStr(), entry->d_name)) {
        files.Push(StringValue(entry->d_name));
      }
    }
    closedir(dir);
  }
  names.Dimension(static_cast<Number>(directories.Count() + files.Count()));
  int32_t index = 0;
  for (const StringValue& name : directories) names.At(static_cast<Number>(index++)) = name;
  for (const StringValue& name : files) names.At(static_cast<Number>(index++)) = name;
  const uint32_t counts = static_cast<uint32_t>(files.Count()) + 65536u * static_cast<uint32_t>(directories.Count());
  return static_cast<Number>(counts);
}
