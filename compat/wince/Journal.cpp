/*
 * Records calls and notes as text lines tagged with the calling thread. Each line is either
 * written straight to an open journal file or, when no file is open and keeping is on, held in a
 * vector for tests to read back. All shared state lives in one JournalState that is never
 * destroyed. Append takes the mutex for each write or push, while Kept reads the atomics without
 * it so callers skip building lines nobody keeps. Once OpenJournalFile succeeds, lines go to the
 * file instead of memory.
 */
#include "compat/wince/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "compat/wince/DeviceCore.h"
#include "compat/wince/TextUnits.h"

namespace device {

namespace {

struct JournalState {
  std::mutex mutex;
  std::atomic<int> fd{-1};
  std::atomic<bool> keepLines{true};
  std::vector<std::string> lines;
};

JournalState& State() {
  // Allocated with new and never deleted, so the state stays usable while static destructors run
  // after exit().
  static JournalState& state = *new JournalState;
  return state;
}

void Append(std::string line) {
  JournalState& state = State();
  DeviceGuard<std::mutex> lock(state.mutex);
  if (state.fd >= 0) {
    line += '\n';
    // Loops because write may put fewer bytes than asked; a failed or zero-byte write drops the
    // rest of the line rather than retrying.
    for (size_t done = 0; done < line.size();) {
      ssize_t put = write(state.fd, line.data() + done, line.size() - done);
      if (put <= 0) break;
      done += put;
    }
  } else if (state.keepLines) {
    state.lines.push_back(std::move(line));
  }
}

std::string ThreadTag() {
  if (IsProcessMainThread()) return "main";
  std::string tag = "t";
  // Other threads are tagged "t" plus their id in hex, e.g. id 26 gives "t0x1a".
  return tag += Hex(ThisThreadId());
}

// Whether a line would be kept, so that none is built for nothing; a line
// that arrives while a file is being opened may go either way.
bool Kept() {
  const JournalState& state = State();
  return state.fd >= 0 || state.keepLines;
}

}  // namespace

void JournalCall(std::string_view call, std::string_view arguments, std::string_view result) {
  if (!Kept()) return;
  std::string line = ThreadTag();
  line += ' ';
  line += call;
  line += '(';
  line += arguments;
  line += ")";
  if (!result.empty()) {
    line += " = ";
    line += result;
  }
  Append(std::move(line));
}

void JournalNote(std::string_view text) {
  if (Kept()) Append(ThreadTag() + " # " + std::string(text));
}

void KeepJournalInMemory(bool keep) { State().keepLines = keep; }

void OpenJournalFile(const std::string& path) {
  JournalState& state = State();
  DeviceGuard<std::mutex> lock(state.mutex);
  if (state.fd >= 0) close(state.fd);
  // Any earlier file is closed first. If open fails, fd becomes -1 and later lines fall back to
  // memory, when keeping is on.
  state.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

std::vector<std::string> JournalLines() {
  JournalState& state = State();
  DeviceGuard<std::mutex> lock(state.mutex);
  return state.lines;
}

void ClearJournalLines() {
  JournalState& state = State();
  DeviceGuard<std::mutex> lock(state.mutex);
  state.lines.clear();
}

std::string Dec(int64_t value) { return std::to_string(value); }

std::string Hex(uint64_t value) {
  char text[24];
  // 24 bytes hold "0x", up to 16 hex digits and the terminator.
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

std::string HexPointer(const void* value) { return Hex(reinterpret_cast<uintptr_t>(value)); }

std::string Quote(const char16_t* text) {
  if (!text) return "NULL";
  std::string quoted = "\"";
  quoted += Narrow(text);
  return quoted += '"';
}

}  // namespace device
