// The platform query with which a script learns where it runs.
#pragma once

#include <cstddef>
#include <ctime>

#include "runtime/values/StringValue.h"

// The question is upper-cased (ASCII) in place first: "" answers "LINUX",
// "DEVICE" "DESKTOP", "TIME" the local time, "ID" the first IDE disk's
// identity ("FA17ED" when it cannot be read), anything else "NO_DATA".
StringValue QueryPlatform(StringValue& question);

// "year-month-day hour:minute:second", every number without leading zeros.
StringValue TimeText(const struct tm& time);

// The identity text of a drive-identity block: its serial number without
// the padding blanks, "FA17ED" when the block is too short or has none.
StringValue DiskIdentityText(const unsigned char* block, size_t size);
