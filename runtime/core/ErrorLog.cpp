#include "runtime/core/ErrorLog.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/NumberConvert.h"

namespace {

constexpr char kLogName[] = "/ErrorLog.txt";

// $TMPDIR when it is set and not empty, else "/tmp"; read without copying.
const char* TemporaryDirectoryText() {
  const char* dir = getenv("TMPDIR");
  return dir != nullptr && dir[0] != 0 ? dir : "/tmp";
}

// The log's path, made on the stack: the end writes its lines after memory
// ran out, so no entry may allocate. False when the path is longer than any
// the system opens.
bool FormatHostLogPath(char (&path)[PATH_MAX]) {
  const int length = snprintf(path, sizeof path, "%s%s", TemporaryDirectoryText(), kLogName);
  return length > 0 && static_cast<size_t>(length) < sizeof path;
}

void AppendHostLog(const char* text) {
  char path[PATH_MAX];
  if (!FormatHostLogPath(path)) return;
  // Never follow a link planted in the shared temporary directory.
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const size_t length = strlen(text);
  ssize_t ignored = write(fd, text, length);
  ignored = write(fd, "\r\n", 2);
  (void)ignored;
  close(fd);
}

void RemoveHostLog() {
  char path[PATH_MAX];
  if (FormatHostLogPath(path)) unlink(path);
}

ErrorLogFile gLogFile = {AppendHostLog, RemoveHostLog};

}  // namespace

std::string TemporaryDirectory() { return TemporaryDirectoryText(); }

std::string ErrorLogPath() { return TemporaryDirectory() + kLogName; }

void SetErrorLogFile(const ErrorLogFile& file) { gLogFile = file; }

void WriteErrorLog(const char* text) { gLogFile.append(text != nullptr ? text : "null"); }

void WriteErrorLogNumber(Number value) {
  // Room for "%g" of any double and for a 64-bit integer with "/100".
  char text[32];
  if constexpr (kHandheld) {
    // The whole part times 100 in 64 bits: no int32 line or code overflows.
    const int64_t hundredths = static_cast<int64_t>(ToInt(value)) * 100;
    snprintf(text, sizeof text, "%lld/100", static_cast<long long>(hundredths));
  } else {
    snprintf(text, sizeof text, "%g", static_cast<double>(value));
  }
  WriteErrorLog(text);
}

void DeleteErrorLog() { gLogFile.remove(); }
