// The journal of calls: one line per call, "<thread> <Call>(<arguments>) =
// <result>", kept in memory or written straight through to the profile's
// journal file, since the program ends with exit() and calls still arrive
// from static destructors. Calls a program makes in tight loops (message
// peeks, key polls, clock reads, critical sections, byte-wise file reads and
// writes, timed waits) are not journalled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace device {

void JournalCall(std::string_view call, std::string_view arguments, std::string_view result);
void JournalNote(std::string_view text);  // a line of the device's own
void OpenJournalFile(const std::string& path);
// Whether calls are kept in memory while no journal file is open: yes for
// tests that drive the device in their own process, which read them back;
// a program's run keeps only the journal file its profile names.
void KeepJournalInMemory(bool keep);
std::vector<std::string> JournalLines();
void ClearJournalLines();

// Argument texts.
std::string Dec(int64_t value);
std::string Hex(uint64_t value);
std::string HexPointer(const void* value);
std::string Quote(const char16_t* text);

}  // namespace device
