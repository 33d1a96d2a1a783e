// The error log: "ErrorLog.txt" in the temporary directory, one CR LF line
// per entry, opened and closed for every entry so that it survives a crash.
#pragma once

#include <string>

#include "runtime/BuildSettings.h"

// $TMPDIR when it is set and not empty, else "/tmp".
std::string TemporaryDirectory();
std::string ErrorLogPath();

// Appends one entry; a null text is written as "null". An entry that cannot
// be written is dropped.
void WriteErrorLog(const char* text);
// A number entry: "%g" on the desktop, the integer part times 100 followed
// by "/100" on the handheld.
void WriteErrorLogNumber(Number value);
void DeleteErrorLog();
