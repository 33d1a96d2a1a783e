// The error log: "ErrorLog.txt" in the temporary directory, one CR LF line
// per entry, opened and closed for every entry so that it survives a crash.
#pragma once

#include <string>

#include "runtime/BuildSettings.h"

// $TMPDIR when it is set and not empty, else "/tmp".
std::string TemporaryDirectory();
// The host file the log is written to unless a platform installs its own.
std::string ErrorLogPath();

// Where the entries go. A platform that reaches its files through calls of
// its own installs its log file at start-up, before the first entry; it
// lives to the end of the program.
struct ErrorLogFile {
  // Appends the text and CR LF; an entry that cannot be written is dropped.
  void (*append)(const char* text);
  void (*remove)();
};
void SetErrorLogFile(const ErrorLogFile& file);

// Appends one entry; a null text is written as "null". An entry that cannot
// be written is dropped. Entries allocate nothing (their paths are made on
// the stack or once at start-up): the end logs after memory ran out.
void WriteErrorLog(const char* text);
// A number entry: "%g" on the desktop, the integer part times 100 followed
// by "/100" on the handheld.
void WriteErrorLogNumber(Number value);
void DeleteErrorLog();
