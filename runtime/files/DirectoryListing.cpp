/*
 * Add sorts each entry into directories or pattern-matched files, and Finish copies both lists
 * into the array, directories first, then packs the two counts into one number.
 */
#include "runtime/files/DirectoryListing.h"

#include <cstdint>

#include "runtime/files/WildcardMatch.h"

void DirectoryListing::Add(const char* name, bool isDirectory) {
  if (isDirectory) {
    directories_.Push(StringValue(name));
  } else if (WildcardMatch(pattern_.CStr(), name)) {
    files_.Push(StringValue(name));
  }
}

Number DirectoryListing::Finish(StringArray& names) const {
  names.Dimension(static_cast<Number>(directories_.Count() + files_.Count()));
  int32_t index = 0;
  for (const StringValue& name : directories_) names.At(static_cast<Number>(index++)) = name;
  for (const StringValue& name : files_) names.At(static_cast<Number>(index++)) = name;
  // 3 files and 2 directories give 3 + 2 x 65536 = 131075.
  const uint32_t counts = static_cast<uint32_t>(files_.Count()) + 65536u * static_cast<uint32_t>(directories_.Count());
  return static_cast<Number>(counts);
}
