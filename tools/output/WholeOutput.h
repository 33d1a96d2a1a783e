// How the tools write their output files: whole or not at all. The bytes go
// to a new file beside the target, which takes the target's place (and its
// permissions) only once every byte is on the disk; a full disk, a file-size
// limit or a crash leaves the target as it was and no new file behind.
#pragma once

#include <string>
#include <string_view>

// A tool calls FailWritesPastFileSizeLimit from here once, at its start.
#include "runtime/files/WholeFileWrite.h"

// Makes `bytes` the whole content of `path`, a regular file or a name not
// yet taken. False with the reason when the target is left as it was.
bool WriteWholeOutput(const std::string& path, std::string_view bytes, std::string* reason);
