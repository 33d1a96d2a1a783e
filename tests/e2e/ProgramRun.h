// Runs a whole program the way a person would start it: its own temporary
// directory, "_" set to its path, SDL's dummy audio, and a time limit.
#pragma once

#include <map>
#include <utility>
#include <string>
#include <vector>

struct ProgramResult {
  bool exited = false;  // false: killed by a signal or the time limit
  int status = -1;
  std::string out;
  std::string err;
};

class ProgramRun {
 public:
  // A fresh private temporary directory for the run.
  ProgramRun();
  ~ProgramRun();

  const std::string& TempDir() const { return tempDir_; }
  std::string ErrorLog() const;
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  // Leaves the variable out of the program's environment ("_" included).
  void UnsetEnv(const std::string& name) { unset_.push_back(name); }
  // The working folder the program starts in; by default the test's own.
  void StartIn(const std::string& folder) { startIn_ = folder; }

  // The time limit is one only a hung program reaches, however busy the
  // machine: the program is killed then.
  ProgramResult Run(const std::string& program, const std::vector<std::string>& args = {},
                    double timeLimitSeconds = 60);

 private:
  std::string tempDir_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> unset_;
  std::string startIn_;
};

std::string ReadFileBytes(const std::string& path);

// Every regular file under a folder, by its path there, with its bytes,
// sorted by path.
std::vector<std::pair<std::string, std::string>> FilesUnder(const std::string& folder);
