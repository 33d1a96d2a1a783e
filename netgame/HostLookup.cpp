/*
 * Bounds host-name lookups in time and makes host names fit for a one-line log entry. The quiet
 * spell is atomic, so tests can change it while other threads read it. LookUpHost tells a stalled
 * lookup from an unknown name by timing the library's own bounded call.
 */
#include "netgame/HostLookup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace {
std::atomic<int> gQuietSpellMs{kQuietSpellMs};
}

void SetQuietSpell(int milliseconds) { gQuietSpellMs = milliseconds; }
int QuietSpell() { return gQuietSpellMs.load(); }

HostLookup LookUpHost(const char* name, NLaddress& address, int64_t timeoutMs) {
  if (timeoutMs <= 0) return HostLookup::kStalled;
  const auto start = std::chrono::steady_clock::now();
  // Clamped to INT32_MAX so that a larger deadline fits the library's integer.
  const auto limit = static_cast<NLint>(std::min<int64_t>(timeoutMs, INT32_MAX));
  if (nlGetAddrFromNameWithin(name, &address, limit)) return HostLookup::kFound;
  // The library's failure does not tell a late resolver from a thread it
  // could not start; the time taken does.
  const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return taken.count() >= limit ? HostLookup::kStalled : HostLookup::kUnknown;
}

std::string HostLogName(const char* host, const char* path) {
  std::string name = std::string(host != nullptr ? host : "") + (path != nullptr ? path : "");
  if (name.size() > kLongestLogName) name.resize(kLongestLogName);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
  return name;
}
