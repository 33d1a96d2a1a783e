/*
 * Writes a device profile into the run's temporary directory, points the program at it through
 * environment variables and starts it from a chosen host folder. Afterwards it reads back what the
 * run left there: the error log under the root, the journal, shell.txt and frame-memory dumps. The
 * constructor makes the root folder before any run, and Pixel reads only what the last successful
 * LoadFrame loaded.
 */
#include "HandheldRun.h"

#include <sys/stat.h>

#include <fstream>

namespace {

// Bytes per screen row: 240 pixels at 2 bytes each.
constexpr int kRowBytes = 480;

}  // namespace

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Empty text gives no lines, and a final newline adds no empty last line: "a\r\n\nb\n" gives
  // {"a", "", "b"}.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

HandheldRun::HandheldRun() : root_(run_.TempDir() + "/root") { mkdir(root_.c_str(), 0755); }

ProgramResult HandheldRun::Run(const std::string& program, const std::string& profile, double timeLimitSeconds,
                               const std::string& workingDirectory) {
  const std::string path = run_.TempDir() + "/device.txt";
  // The run's own lines come first and the caller's profile lines follow them.
  std::ofstream(path) << "root " << root_ << "\nclock virtual\njournal " << run_.TempDir()
                      << "/journal.txt\nexit-dump " << run_.TempDir() << "/frame.bin\n"
                      << profile << "\n";
  run_.SetEnv("CORVANE_DEVICE", path);
  run_.SetEnv("SDL_VIDEODRIVER", "dummy");
  // The shell takes the folder as $0 and the program as $1, changes folder, then execs, so the
  // result is the program's own.
  return run_.Run("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\"", workingDirectory, program}, timeLimitSeconds);
}

std::string HandheldRun::ErrorLog() const { return ReadFileBytes(root_ + "/Temp/ErrorLog.txt"); }

std::vector<std::string> HandheldRun::LogLines() const { return SplitLines(ErrorLog()); }

bool HandheldRun::LogLinesEndInCrLf() const {
  const std::string log = ErrorLog();
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i] == '\n' && (i == 0 || log[i - 1] != '\r')) return false;
  // An empty log, or one whose last line lacks its line end, answers false.
  return !log.empty() && log.back() == '\n';
}

std::vector<std::string> HandheldRun::JournalLines() const {
  return SplitLines(ReadFileBytes(run_.TempDir() + "/journal.txt"));
}

std::vector<std::string> HandheldRun::ShellLines() const {
  return SplitLines(ReadFileBytes(run_.TempDir() + "/shell.txt"));
}

bool HandheldRun::LoadFrame(const std::string& dump) {
  const std::string bytes = ReadFileBytes(run_.TempDir() + "/" + dump);
  frame_.assign(bytes.begin(), bytes.end());
  // A dump shorter than 320 rows of 480 bytes (153600 bytes) answers false.
  return frame_.size() >= static_cast<size_t>(kRowBytes) * 320;
}

uint16_t HandheldRun::Pixel(int x, int y) const {
  // Little-endian pixel at row y, column x; for (1, 2) the offset is 2 * 480 + 2 = 962.
  const size_t at = static_cast<size_t>(y) * kRowBytes + static_cast<size_t>(x) * 2;
  return static_cast<uint16_t>(frame_[at] | frame_[at + 1] << 8);
}
