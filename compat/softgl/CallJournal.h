// The record of GL calls that tests read (see SoftGlTestHooks.h).
#pragma once

namespace softgl {

// Notes one call when a journal is on. `format` is a printf format with at
// most one unsigned number, `value`.
void JournalCall(const char* format, unsigned value = 0);

}  // namespace softgl
