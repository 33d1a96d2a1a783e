/*
 * Records GL calls as text lines, in memory once a test calls StartCallJournal, and appended to
 * the file named by CORVANE_SOFTGL_JOURNAL when that variable is set, or both. JournalCall formats
 * one line and passes it to whichever record is on; CallJournal hands tests a copy of the lines.
 */
#include "compat/softgl/CallJournal.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compat/softgl/SoftGlTestHooks.h"

namespace softgl {

namespace {

struct Journal {
  bool recording = false;
  std::vector<std::string> lines;
  std::FILE* file = nullptr;
};

// Made on first use and never destroyed: the program's static destructors
// still flush after exit.
Journal& TheJournal() {
  // Runs once; a file that cannot be opened leaves `file` null, so only the in-memory record can
  // work.
  static Journal* const journal = [] {
    auto* made = new Journal;
    if (const char* path = std::getenv("CORVANE_SOFTGL_JOURNAL"); path && *path) {
      made->file = std::fopen(path, "a");
    }
    return made;
  }();
  return *journal;
}

}  // namespace

void JournalCall(const char* format, unsigned value) {
  Journal& journal = TheJournal();
  // Returns before any formatting while neither record is on.
  if (!journal.recording && !journal.file) return;
  char line[64];
  // Lines longer than 63 characters are cut short.
  std::snprintf(line, sizeof line, format, value);
  if (journal.recording) journal.lines.emplace_back(line);
  if (journal.file) {
    std::fprintf(journal.file, "%s\n", line);
    // Flushed line by line, so the file holds every line even when the program ends without
    // closing it.
    std::fflush(journal.file);
  }
}

namespace testing {

void StartCallJournal() {
  Journal& journal = TheJournal();
  // Starting again drops the lines kept so far; nothing here turns recording off.
  journal.lines.clear();
  journal.recording = true;
}

std::vector<std::string> CallJournal() { return TheJournal().lines; }

}  // namespace testing

}  // namespace softgl
