// One run of a handheld program on the emulated handheld: a device profile
// with its root, virtual clock, journal and frame-memory dump in the run's
// own temporary directory, and readers for what the run left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ProgramRun.h"

class HandheldRun {
 public:
  HandheldRun();

  ProgramRun& Program() { return run_; }
  const std::string& Root() const { return root_; }
  // Runs the program with the profile lines added to the run's own, from the
  // host folder given (the program's files are the device's, whatever it is).
  ProgramResult Run(const std::string& program, const std::string& profile, double timeLimitSeconds = 60,
                    const std::string& workingDirectory = ".");

  // The error log, in the device's temporary folder; its lines without their
  // CR LF, and whether every line ended in CR LF.
  std::string ErrorLog() const;
  std::vector<std::string> LogLines() const;
  bool LogLinesEndInCrLf() const;
  std::vector<std::string> JournalLines() const;
  // Lines of shell.txt, written by the test games at exit.
  std::vector<std::string> ShellLines() const;

  // RGB565 of a frame-memory dump in the run's directory (the one at exit
  // unless named) of a 16-bit 240 x 320 portrait screen with the default
  // pitches; false when there is no such dump.
  bool LoadFrame(const std::string& dump = "frame.bin");
  uint16_t Pixel(int x, int y) const;

 private:
  ProgramRun run_;
  std::string root_;
  std::vector<uint8_t> frame_;
};

std::vector<std::string> SplitLines(const std::string& text);
