/*
 * Answers platform questions by upper-cased keyword. An empty question gives the system name,
 * DEVICE the device kind, TIME the local time and ID the disk's serial number, read through a
 * drive-identity ioctl. Anything else gives NO_DATA. Each failure on the identity path returns the
 * same fixed unknown text.
 */
#include "platform/desktop/system/PlatformInfo.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "runtime/values/StringCommands.h"

namespace {

constexpr const char* kUnknownIdentity = "FA17ED";
// The old drive-identity request and the size of the block it fills.
constexpr unsigned long kIdentityRequest = 0x0307;
constexpr size_t kIdentityBlockSize = 142;
// The serial number's place in the block: 20 bytes, blank padded.
constexpr size_t kSerialOffset = 20;
constexpr size_t kSerialSize = 20;

StringValue DiskIdentity() {
  // Failing to open the device gives the unknown text, not an error.
  const int fd = open("/dev/hda", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return StringValue(kUnknownIdentity);
  // Room beyond the block in case the driver writes more than it promises.
  unsigned char block[512] = {};
  const int status = ioctl(fd, kIdentityRequest, block);
  close(fd);
  if (status != 0) return StringValue(kUnknownIdentity);
  return DiskIdentityText(block, kIdentityBlockSize);
}

StringValue LocalTimeText() {
  const time_t now = time(nullptr);
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) return StringValue("NO_DATA");
  return TimeText(local);
}

}  // namespace

// The fields are not zero padded: 9 seconds prints as 9, not 09.
StringValue TimeText(const struct tm& time) {
  char text[96];
  snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
           time.tm_hour, time.tm_min, time.tm_sec);
  return StringValue(text);
}

StringValue DiskIdentityText(const unsigned char* block, size_t size) {
  if (size < kSerialOffset + kSerialSize) return StringValue(kUnknownIdentity);
  const char* serial = reinterpret_cast<const char*>(block + kSerialOffset);
  size_t begin = 0;
  // The serial ends at its first zero byte or after 20 bytes. Blanks are then trimmed from both
  // ends, so "  AB12   " gives "AB12", and an all-blank serial gives the unknown text.
  size_t end = strnlen(serial, kSerialSize);
  while (begin < end && serial[begin] == ' ') ++begin;
  while (end > begin && serial[end - 1] == ' ') --end;
  if (begin == end) return StringValue(kUnknownIdentity);
  char text[kSerialSize + 1];
  memcpy(text, serial + begin, end - begin);
  text[end - begin] = 0;
  return StringValue(text);
}

StringValue QueryPlatform(StringValue& question) {
  // The question is upper-cased in place, so the caller's value changes too.
  question = UpperCase(question);
  const char* q = question.CStr();
  if (q[0] == 0) return StringValue("LINUX");
  if (strcmp(q, "DEVICE") == 0) return StringValue("DESKTOP");
  if (strcmp(q, "TIME") == 0) return LocalTimeText();
  if (strcmp(q, "ID") == 0) return DiskIdentity();
  return StringValue("NO_DATA");
}
