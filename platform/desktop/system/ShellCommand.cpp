#include "platform/desktop/system/ShellCommand.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

// What a shell's status would be had it ended with _exit(127): a shell that
// could not be started.
constexpr int kShellNotStarted = 127 << 8;

int WaitFor(pid_t child) {
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return waited == child ? status : -1;
}

}  // namespace

// As system() runs it, with one difference: this program ignores SIGXFSZ (a
// write past the file-size limit fails here rather than ending it) and
// SIGPIPE, and an ignored signal stays ignored across exec, so the shell and
// what it starts would write past `ulimit -f` or into a closed pipe without
// being stopped. The shell gets both back at their default action; this
// program keeps ignoring them. As with system(), this program ignores SIGINT
// and SIGQUIT while it waits, the shell gets them at their default unless
// they were ignored already, and SIGCHLD is held until the shell's status
// is taken.
Number RunShellCommand(const StringValue& command) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction interrupt {};
  struct sigaction quit {};
  sigaction(SIGINT, &ignore, &interrupt);
  sigaction(SIGQUIT, &ignore, &quit);
  sigset_t heldChild;
  sigset_t mask;
  sigemptyset(&heldChild);
  sigaddset(&heldChild, SIGCHLD);
  sigprocmask(SIG_BLOCK, &heldChild, &mask);

  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGPIPE);
  if (interrupt.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char shell[] = "sh";
  char option[] = "-c";
  char* const arguments[] = {shell, option, const_cast<char*>(command.CStr()), nullptr};
  pid_t child = 0;
  const int status = posix_spawn(&child, "/bin/sh", nullptr, &attributes, arguments, environ) == 0
                         ? WaitFor(child)
                         : kShellNotStarted;
  posix_spawnattr_destroy(&attributes);

  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGQUIT, &quit, nullptr);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  return static_cast<Number>(status);
}
