// What the test games write to the error log, the same on both platforms:
// "what: answer" with the answer as a whole number, and "file: first line".
#pragma once

#include <string>

#include "runtime/core/ErrorLog.h"
#include "runtime/files/LineFileCache.h"

inline void LogAnswer(const std::string& what, Number answer) {
  WriteErrorLog((what + ": " + std::to_string(static_cast<long long>(answer))).c_str());
}

inline void LogFirstLine(const char* file) {
  StringValue line;
  WriteErrorLog((std::string(file) + ": " + LineGetText(file, 0, line).CStr()).c_str());
}
