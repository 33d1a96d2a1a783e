/*
 * Looks up media names through the lookup resolver and produces the one failure report.
 * ResolveMedia calls FindMedia and reports only when it returns false. ReportMediaFailure builds
 * its log entry in a stack buffer, writes it, then records the load-failed error.
 */
#include "runtime/files/MediaName.h"

#include <cstring>

#include "runtime/core/ErrorLog.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/MediaResolvers.h"

void ReportMediaFailure(MediaFailure failure, const StringValue& name) {
  const char* prefix = failure == MediaFailure::kNotFound ? "# not found: " : "# load failed: ";
  // At most the longest path a lookup gives.
  constexpr size_t kNameMax = MediaResolver::kResultSize - 1;
  // 32 bytes is more than either prefix needs (15 at most). The loop stops after kNameMax name
  // bytes, so prefix, name and NUL always fit.
  char entry[32 + kNameMax];
  size_t length = strlen(prefix);
  memcpy(entry, prefix, length);
  const char* text = name.CStr();
  for (size_t i = 0; i < kNameMax && text[i] != 0; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    entry[length++] = byte < 0x20 || byte == 0x7F ? '?' : text[i];
  }
  entry[length] = 0;
  WriteErrorLog(entry);
  SetRuntimeError(kErrorLoadFailed);
}

bool FindMedia(const StringValue& name, ResolvedMedia& resolved) {
  return LookupResolver().Resolve(name.CStr(), resolved.path, sizeof resolved.path);
}

bool ResolveMedia(const StringValue& name, ResolvedMedia& resolved) {
  if (FindMedia(name, resolved)) return true;
  ReportMediaFailure(MediaFailure::kNotFound, name);
  return false;
}
