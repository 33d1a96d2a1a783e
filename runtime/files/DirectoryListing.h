// Listing the working directory into a string array.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringArray.h"
#include "runtime/values/StringValue.h"

// Fills the array with every directory of "." (whatever its name, "." and
// ".." included) and then every other entry whose name matches the pattern,
// each group in the order the system lists them. Returns files + 65536 x
// directories as an unsigned 32-bit number; 0 entries when "." cannot be read.
Number ListDirectory(const StringValue& pattern, StringArray& names);
