// The platform query with which a script learns where it runs. The
// desktop's answers: "" answers "LINUX", "DEVICE" "DESKTOP", "ID" the first
// IDE disk's identity ("FA17ED" when it cannot be read).
#pragma once

#include <cstddef>
#include <ctime>

#include "runtime/commands/SystemCommands.h"
#include "runtime/values/StringValue.h"

// "year-month-day hour:minute:second", every number without leading zeros.
StringValue TimeText(const struct tm& time);

// The identity text of a drive-identity block: its serial number without
// the padding blanks, "FA17ED" when the block is too short or has none.
StringValue DiskIdentityText(const unsigned char* block, size_t size);
