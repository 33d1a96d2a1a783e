// Runs one of the tools as a user's shell would, optionally under a
// file-size limit (`ulimit -f`, the stand-in for a full disk): the tool
// starts with the default action for SIGXFSZ, as it would from a shell, so
// that one not ready for the limit is ended by it mid-file.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

inline constexpr rlim_t kNoFileSizeLimit = RLIM_INFINITY;

// The tool's wait status; its error output goes to `errorsPath`.
inline int RunTool(const std::vector<std::string>& args, rlim_t fileSizeLimit, const std::string& errorsPath) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(126);
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = fileSizeLimit;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  return status;
}
