/*
 * Starts a program as its own process and captures what it writes. The constructor makes a
 * temporary folder and points TMPDIR and SDL's audio at it. SetEnv, UnsetEnv and StartIn only
 * record changes. Run applies them in the child, sends stdout and stderr to files in the folder,
 * and polls until the child ends or the time limit passes. The destructor deletes the folder along
 * with everything the program left there.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// A file that cannot be opened gives an empty string.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::pair<std::string, std::string>> FilesUnder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files.emplace_back(fs::relative(entry.path(), folder).string(), ReadFileBytes(entry.path().string()));
  // Sorting by path makes the result independent of directory order.
  std::sort(files.begin(), files.end());
  return files;
}

ProgramRun::ProgramRun() {
  char pattern[] = "/tmp/corvane-run-XXXXXX";
  tempDir_ = mkdtemp(pattern);
  env_["TMPDIR"] = tempDir_;
  env_["SDL_AUDIODRIVER"] = "dummy";
}

ProgramRun::~ProgramRun() { std::filesystem::remove_all(tempDir_); }

std::string ProgramRun::ErrorLog() const { return ReadFileBytes(tempDir_ + "/ErrorLog.txt"); }

ProgramResult ProgramRun::Run(const std::string& program, const std::vector<std::string>& args,
                              double timeLimitSeconds) {
  ProgramResult result;
  const std::string outPath = tempDir_ + "/stdout.txt";
  const std::string errPath = tempDir_ + "/stderr.txt";
  char resolved[PATH_MAX];
  // Both "_" and argv[0] get this absolute path. If it cannot be resolved, the name is used as
  // given.
  const std::string path = realpath(program.c_str(), resolved) != nullptr ? resolved : program;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // "_" is set first, so env_ can replace it and unset_ can remove it.
    setenv("_", path.c_str(), 1);
    for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : unset_) unsetenv(name.c_str());
    // Exit status 126 marks a failed chdir and 127 a failed exec. Both capture paths are absolute,
    // so the chdir does not move them.
    if (!startIn_.empty() && chdir(startIn_.c_str()) != 0) _exit(126);
    // O_TRUNC clears what an earlier Run on the same object wrote.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (true) {
    // WNOHANG lets the loop check the clock every 5 ms instead of blocking.
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (elapsed > timeLimitSeconds) {
      // The blocking wait reaps the killed child. WIFEXITED is then false, so exited is false and
      // status is -1.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : -1;
  result.out = ReadFileBytes(outPath);
  result.err = ReadFileBytes(errPath);
  return result;
}
