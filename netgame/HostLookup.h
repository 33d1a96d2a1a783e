// Looking up an outside host's name with a deadline, as the download and the
// join by name do: the system's resolver can take minutes to give up, and
// neither may hold the game that long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/netlib/NetLib.h"

// How long an outside host may keep a download or a join waiting without a
// word: the name lookup, and a download's server from one byte to the next.
inline constexpr int kQuietSpellMs = 30000;

// Sets the quiet spell, so that tests need not wait the full one.
void SetQuietSpell(int milliseconds);
int QuietSpell();

enum class HostLookup {
  kFound,
  kUnknown,  // the resolver knows no such name
  kStalled,  // the resolver did not answer in time
};

// The name's address (port 0) into address; gives up after timeoutMs, at
// once when that is 0 or less.
HostLookup LookUpHost(const char* name, NLaddress& address, int64_t timeoutMs);

// Host and path as the error log names them: on one line (control bytes
// become '?') and cut to kLongestLogName bytes, whatever a script passed.
inline constexpr size_t kLongestLogName = 4096;
std::string HostLogName(const char* host, const char* path = "");
