// The language's file commands: copy, exists, delete, directory test.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// Copies the source to the target in 4096-byte blocks. 0 when the copy is
// complete, -1 when the source does not open, the target does not open or
// is the source itself, or a block fails (an old target then keeps what it
// held). Each failure leaves one error-log entry: "# load failed: SOURCE"
// when the source does not open, else "# write failed: TARGET".
Number CopyFileCommand(const StringValue& source, const StringValue& target);
// 1 when the file opens for reading (case-blind), else 0.
Number FileExists(const StringValue& path);
// The status of remove: 0 when the file was deleted, -1 otherwise.
Number RemoveFileCommand(const StringValue& path);
// True when the path names a directory. Each platform supplies it: the
// desktop asks the host's files, the handheld its device's.
bool IsDirectory(const char* path);
// Turns every "\" into "/" in place; returns the text's length.
Number BackslashToSlash(StringValue& path);
